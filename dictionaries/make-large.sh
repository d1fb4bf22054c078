#!/bin/sh
# Regenerates dictionaries/large from Debian's wamerican-large word list,
# as dictionaries/README.md describes it.
#   apt-get install wamerican-large && sh dictionaries/make-large.sh
set -eu
source=/usr/share/dict/american-english-large
here=$(dirname "$0")
export LC_ALL=C
# The longest word that speller looks up, as dictionary.h defines it.
word_max=$(sed -n 's/^constexpr int WORD_MAX = \([0-9][0-9]*\);$/\1/p' \
  "$here/../speller/dictionary.h")
[ -n "$word_max" ] || { echo "speller/dictionary.h defines no WORD_MAX"; exit 1; }
# A pipeline's status is its last command's: the source is read first, so
# that a missing one fails here and no empty list replaces the old.
[ -r "$source" ] || { echo "no $source: apt-get install wamerican-large"; exit 1; }
grep -E "^[A-Za-z][A-Za-z']{0,$((word_max - 1))}$" "$source" |
  tr '[:upper:]' '[:lower:]' | sort -u \
  > "$here/large.new"
[ -s "$here/large.new" ] || { echo "no word of $source kept"; rm -f "$here/large.new"; exit 1; }
mv "$here/large.new" "$here/large"
wc -l < "$here/large"
