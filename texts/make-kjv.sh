#!/bin/sh
# Regenerates texts/kjv.txt from Debian's bible-kjv, as texts/README.md
# describes it.
#   apt-get install bible-kjv && sh texts/make-kjv.sh
set -eu
here=$(dirname "$0")
COLUMNS=80 bible 'gen1:1-rev22:21' > "$here/kjv.new"
mv "$here/kjv.new" "$here/kjv.txt"
wc -c < "$here/kjv.txt"
