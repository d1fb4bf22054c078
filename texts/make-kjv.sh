#!/bin/sh
# Regenerates texts/kjv.txt, the King James Bible as Debian's bible-kjv
# package prints it, lines folded at 80 columns.
#   apt-get install bible-kjv && sh texts/make-kjv.sh
set -eu
here=$(dirname "$0")
COLUMNS=80 bible 'gen1:1-rev22:21' > "$here/kjv.new"
mv "$here/kjv.new" "$here/kjv.txt"
wc -c < "$here/kjv.txt"
