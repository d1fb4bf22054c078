#!/bin/sh
# clang-tidy (settings in .clang-tidy) and cppcheck over the sources that
# checks/sources.cmake finds in the build of the programs, a check that
# every source is formatted as .clang-format says, and shellcheck over
# every shell script of the tree.  clang-tidy reads the compile commands
# of that build.  Run by script/static-analysis.sh, which installs the
# tools.
#   sh checks/static-analysis.sh
set -u
cd "$(dirname "$0")/.." || exit 1
status=0
lists=$(mktemp -d) || exit 1
trap 'rm -rf "$lists"' EXIT
trap 'exit 1' HUP INT TERM

# The files of the tree, NUL-separated: those git tracks, or, in a copy of
# them or a root without git, all but the build folders and .git.
files() {
  if [ -d .git ] && command -v git > /dev/null; then
    git ls-files -z
  else
    find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print0 |
      sed -z 's|^\./||'
  fi
}
# listed WHAT FILE: whether the list FILE holds anything.  A tool given no
# file checks nothing and may pass, so an empty list is a failure.
listed() {
  [ -s "$2" ] && return 0
  echo "no $1 found"
  status=1
  return 1
}
if ! files > "$lists/files"; then
  echo "the files of the tree cannot be listed"
  exit 1
fi
listed "files in the tree" "$lists/files" || exit 1
# The sources of the programs, the library, the example dictionary and the
# judge's runs, with their headers; this configures the build that
# clang-tidy reads.
cmake -P checks/sources.cmake > "$lists/sources" || exit 1
listed "sources of the programs' build" "$lists/sources" || exit 1
build=$(cmake -DPRESET=programs -P cmake/binary_dir.cmake) || exit 1
# Each compiles on its own; a header is read where a source includes it.
sources=$(grep -v '\.h$' "$lists/sources")
# Where cppcheck finds a header that a source includes by its folder.
includes=$(sed -n 's|^\(.*\)/[^/]*\.h$|-I \1|p' "$lists/sources" | sort -u)

echo "clang-tidy"
for f in $sources; do
  clang-tidy -p "$build" --quiet "$f" > "$lists/tidy" 2>&1 || status=1
  # grep prints what is left, a finding.
  if grep -vE '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$' "$lists/tidy"; then
    status=1
  fi
done

echo "cppcheck"
# shellcheck disable=SC2086
cppcheck --enable=warning,style,performance,portability --std=c++20 \
  --language=c++ --inline-suppr --error-exitcode=1 --quiet \
  $includes $sources || status=1

echo "clang-format"
grep -z '\.\(cc\|h\|c\)$' "$lists/files" > "$lists/formatted"
if listed "C or C++ sources to format" "$lists/formatted"; then
  xargs -0 clang-format --dry-run --Werror < "$lists/formatted" || status=1
fi

echo "shellcheck"
# The scripts are the tracked files named *.sh or starting with a #! line
# that names sh or bash.
xargs -0 awk '
  FILENAME ~ /\.sh$/ || /^#!.*[/ ](ba)?sh( |$)/ { print FILENAME }
  { nextfile }' < "$lists/files" > "$lists/scripts"
if listed "shell scripts" "$lists/scripts"; then
  xargs shellcheck < "$lists/scripts" || status=1
fi

[ "$status" -eq 0 ] && echo "clean"
exit $status
