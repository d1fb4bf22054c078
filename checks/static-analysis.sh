#!/bin/sh
# clang-tidy (settings in .clang-tidy) and cppcheck over the programs and
# the library, a check that every source is formatted as .clang-format
# says, and shellcheck over every shell script of the tree.  clang-tidy
# reads the compile commands of the default build, which it configures.
#   sh checks/static-analysis.sh
set -u
cd "$(dirname "$0")/.." || exit 1
status=0
cmake --preset default > /dev/null || exit 1

# The files of the tree, NUL-separated: those git tracks, or, in a copy of
# them without git, all but the build folders.
files() {
  if [ -d .git ]; then
    git ls-files -z
  else
    find . -path './build*' -prune -o -type f -print0 | sed -z 's|^\./||'
  fi
}
sources="speller/dictionary.cc speller/scanner.cc speller/timing.cc
speller/speller.cc libvorel/vorel.cc stairgen/stairgen.cc
examples/sorted_words.cc"

echo "clang-tidy"
for f in $sources; do
  # grep prints what is left, a finding.
  if clang-tidy -p build --quiet "$f" 2>&1 |
    grep -vE '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$'; then
    status=1
  fi
done

echo "cppcheck"
# shellcheck disable=SC2086
cppcheck --enable=warning,style,performance,portability --std=c++20 \
  --language=c++ --inline-suppr --error-exitcode=1 --quiet \
  -I speller -I libvorel $sources || status=1

echo "clang-format"
files | grep -z '\.\(cc\|h\|c\)$' | xargs -0 clang-format --dry-run --Werror ||
  status=1

echo "shellcheck"
# The scripts are the tracked files named *.sh or starting with a #! line
# that names sh or bash; those they source are found from the root.
files | xargs -0 awk '
  FILENAME ~ /\.sh$/ || /^#!.*[/ ](ba)?sh( |$)/ { print FILENAME }
  { nextfile }' | xargs shellcheck -x || status=1

[ "$status" -eq 0 ] && echo "clean"
exit $status
