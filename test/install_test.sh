#!/bin/sh
# Installs the build into a scratch prefix, builds a small C program
# against the installed libvorel with pkg-config and with find_package, and
# runs the installed programs.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "$*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/speller bin/stairgen include/vorel.h \
         share/speller/dictionaries/large share/speller/dictionaries/small \
         share/speller/dictionaries/large.copyright share/speller/texts/kjv.txt \
         share/speller/texts/short.txt share/man/man1/speller.1 \
         share/man/man1/stairgen.1 share/man/man3/get_int.3; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
pc=$(find "$prefix" -name vorel.pc)
[ -n "$pc" ] || fail "not installed: vorel.pc"
libdir=$(dirname "$(dirname "$pc")")

# pkg-config, from a prefix that was moved after the install.
mv "$prefix" "$scratch/moved"
prefix=$scratch/moved
libdir=$prefix/${libdir#"$scratch/prefix/"}
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
cc -o "$scratch/by-pkg-config" "$source/test/install_consumer/main.c" \
  $(pkg-config --cflags --libs vorel) -Wl,-rpath,"$libdir"
got=$(printf 'x\n41\n' | "$scratch/by-pkg-config")
[ "$got" = "number 1: number 1: got 41" ] || fail "pkg-config build printed: $got"

# find_package.
cmake -S "$source/test/install_consumer" -B "$scratch/consumer" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_RPATH="$libdir" > /dev/null
cmake --build "$scratch/consumer" > /dev/null
got=$(printf '7\n' | "$scratch/consumer/consumer")
[ "$got" = "number 1: got 7" ] || fail "find_package build printed: $got"

# The installed programs, stairgen finding libvorel beside it.
data=$prefix/share/speller
got=$(cd / && "$prefix/bin/speller" "$data/dictionaries/large" \
  "$data/texts/short.txt" | sed -n '4,5p')
[ "$got" = "thre
beter" ] || fail "installed speller printed: $got"
got=$(printf '2\n' | env -u LD_LIBRARY_PATH "$prefix/bin/stairgen")
[ "$got" = "height:   #
 ##" ] || fail "installed stairgen printed: $got"
echo "installed and working"
