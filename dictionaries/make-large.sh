#!/bin/sh
# Regenerates dictionaries/large from Debian's wamerican-large word list:
# the words that speller can look up (an ASCII letter, then ASCII letters and
# apostrophes, at most 45 bytes), lower-cased, without repeats, sorted
# bytewise, one per line.
#   apt-get install wamerican-large && sh dictionaries/make-large.sh
set -eu
source=/usr/share/dict/american-english-large
here=$(dirname "$0")
export LC_ALL=C
grep -E "^[A-Za-z][A-Za-z']{0,44}$" "$source" | tr '[:upper:]' '[:lower:]' | sort -u \
  > "$here/large.new"
mv "$here/large.new" "$here/large"
wc -l < "$here/large"
