#!/bin/sh
# A dictionary of one's own, each SOURCE a file that implements the four
# operations of speller/dictionary.h: the project's suite, plain and
# sanitized, first (script/sanitize.sh); then the tests that hold for any
# dictionary against speller built with each source, in both builds; then
# the benchmark with a dictionary's rows for each (script/bench.sh), in
# the short pass that --quick asks for.  As root, from the root of a
# clone, on Debian 12.
#   sh script/dictionary.sh [--quick] SOURCE...
set -eux
quick=
if [ "${1:-}" = --quick ]; then
  quick=--quick
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: sh script/dictionary.sh [--quick] SOURCE..."
  exit 2
fi
sh script/sanitize.sh
# The build's list of sources, separated by ";", and the tests named for
# them: STEM.*, STEM being a source's file name without its extension.
sources=$(printf '%s;' "$@") sources=${sources%;}
tests=$(for s in "$@"; do s=${s##*/}; printf '%s|' "${s%.*}"; done) tests="^(${tests%|})\."
cmake --preset default -DSPELLER_DICTIONARIES="$sources"
cmake --build --preset default
sh test/tests_ran.sh ctest --preset default -R "$tests"
cmake --preset sanitize -DSPELLER_DICTIONARIES="$sources"
cmake --build --preset sanitize
sh test/tests_ran.sh ctest --preset sanitize -R "$tests"
for s in "$@"; do set -- "$@" --dictionary "$s"; shift; done
[ -z "$quick" ] || set -- --quick "$@"
sh script/bench.sh "$@"
