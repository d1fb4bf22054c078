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
grep -E "^[A-Za-z][A-Za-z']{0,$((word_max - 1))}$" "$source" |
  tr '[:upper:]' '[:lower:]' | sort -u \
  > "$here/large.new"
mv "$here/large.new" "$here/large"
wc -l < "$here/large"
