#!/bin/sh
# Regenerates dictionaries/large from Debian's wamerican-large word list,
# as dictionaries/README.md describes it.
#   apt-get install wamerican-large && sh dictionaries/make-large.sh
set -eu
source=/usr/share/dict/american-english-large
here=$(dirname "$0")
export LC_ALL=C
grep -E "^[A-Za-z][A-Za-z']{0,44}$" "$source" | tr '[:upper:]' '[:lower:]' | sort -u \
  > "$here/large.new"
mv "$here/large.new" "$here/large"
wc -l < "$here/large"
