#!/bin/sh
# Builds the Debian package of a build with CPack, lists what it holds, and
# runs the programs from the unpacked package.
#   package_test.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" > /dev/null
deb=$(ls "$scratch"/*.deb)
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Depends\): /\1: /p'
dpkg-deb --contents "$deb" | awk '{ print $6, $7, $8 }' > "$scratch/contents"
cat "$scratch/contents"
for f in ./usr/bin/speller ./usr/bin/stairgen ./usr/include/vorel.h \
         ./usr/lib/libvorel.so.1 ./usr/lib/pkgconfig/vorel.pc \
         ./usr/lib/cmake/vorel/vorelConfig.cmake \
         ./usr/share/man/man1/speller.1 ./usr/share/man/man3/get_int.3 \
         ./usr/share/speller/dictionaries/large \
         ./usr/share/speller/dictionaries/large.copyright; do
  grep -q "^$f" "$scratch/contents" || fail "not in the package: $f"
done

dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
got=$("$usr/bin/speller" "$usr/share/speller/dictionaries/large" \
  "$usr/share/speller/texts/short.txt" | sed -n '4,5p')
[ "$got" = "thre
beter" ] || fail "packaged speller printed: $got"
got=$(printf '1\n' | "$usr/bin/stairgen")
[ "$got" = "height:  #" ] || fail "packaged stairgen printed: $got"
echo "package built and working"
