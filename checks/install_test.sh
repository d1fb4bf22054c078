#!/bin/sh
# Builds and installs the tree into a scratch prefix whose name holds a
# space, builds a small C program against the installed libvorel with
# pkg-config and with find_package, runs the installed programs, then
# uninstalls and finds the prefix as it was: it held some of the folders
# that the install uses, two of them empty, and lacked the others.
#   install_test.sh SOURCE_DIR GENERATOR
set -eu
source=$1 generator=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build=$scratch/build
prefix="$scratch/a prefix"
fail() { echo "$*"; exit 1; }

cmake -S "$source" -B "$build" -G "$generator" -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/nowhere > /dev/null
cmake --build "$build" > /dev/null
mkdir -p "$prefix/bin" "$prefix/share/man/man1" "$prefix/lib"
echo other > "$prefix/lib/other"
before=$(cd "$prefix" && find . | LC_ALL=C sort)
cmake --install "$build" --prefix "$prefix" > /dev/null
# Where README.md's install paragraph says the install puts them.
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

# pkg-config: the prefix of the install, not of the configure, with its
# space escaped so that the shell reads each flag back as one word.
got=$(sed -n 's/^prefix=//p' "$pc")
[ "$got" = "$scratch/a\\ prefix" ] || fail "vorel.pc has prefix=$got"
flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs vorel)
eval "cc -o \"\$scratch/by-pkg-config\" \"\$source/checks/install_consumer/main.c\" \
  $flags -Wl,-rpath,\"\$libdir\""
sh "$source/checks/install_consumer/answers.sh" "$scratch/by-pkg-config" ||
  fail "the pkg-config build answered wrongly"

# The archive, linked in whole: the program needs no libvorel to run.
cc -o "$scratch/static" "$source/checks/install_consumer/main.c" \
  -I "$prefix/include" "$libdir/libvorel.a"
sh "$source/checks/install_consumer/answers.sh" "$scratch/static" ||
  fail "the static build answered wrongly"

# find_package, from a copy of the prefix elsewhere: the CMake package is
# relocatable.
cp -a "$prefix" "$scratch/moved"
moved_libdir=$scratch/moved/${libdir#"$prefix/"}
cmake -S "$source/checks/install_consumer" -B "$scratch/consumer" \
  -G "$generator" -DCMAKE_PREFIX_PATH="$scratch/moved" -DCMAKE_BUILD_RPATH="$moved_libdir" \
  > /dev/null
cmake --build "$scratch/consumer" > /dev/null
sh "$source/checks/install_consumer/answers.sh" "$scratch/consumer/consumer" ||
  fail "the find_package build answered wrongly"

# The installed programs, stairgen finding libvorel beside it.
data=$prefix/share/speller
# Through a file, since a pipe would lose speller's status.
status=0
(cd / && "$prefix/bin/speller" "$data/dictionaries/large" \
  "$data/texts/short.txt") > "$scratch/speller.out" || status=$?
[ "$status" -eq 0 ] || fail "installed speller exited with $status"
got=$(sed -n '4,5p' "$scratch/speller.out")
[ "$got" = "thre
beter" ] || fail "installed speller printed: $got"
got=$(printf '2\n' | env -u LD_LIBRARY_PATH "$prefix/bin/stairgen")
[ "$got" = "height:   #
 ##" ] || fail "installed stairgen printed: $got"

# Uninstall: the prefix as it was, empty folders that were there included.
cmake --build "$build" --target uninstall > /dev/null
after=$(cd "$prefix" && find . | LC_ALL=C sort)
[ "$after" = "$before" ] || fail "the prefix before the install:
$before
and after the uninstall:
$after"
echo "installed, working and uninstalled"
