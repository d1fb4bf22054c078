#!/bin/sh
# The messages and the summary labels that speller prints, as its sources
# write them, against speller(1), which is their home for the reader: each
# failure line must be one of the page's DIAGNOSTICS, and no more are
# there; each label of the summary must stand in the page's block.
#   messages_test.sh SOURCE_DIR PAGE
set -u
source=$1 page=$2
status=0

# The format strings of the printf family's calls of a file, one a line:
# printf and fprintf alike, so that a call moved to a stream still counts.
formats() {
  sed -n 's/.*printf([^"]*"\([^"]*\)".*/\1/p' "$1"
}
for file in speller.cc timing.cc; do
  [ -r "$source/speller/$file" ] || {
    echo "no $source/speller/$file to read the messages from"
    exit 1
  }
done

# The failure lines: those that start with a capital letter, whole.
messages=$(formats "$source/speller/speller.cc" | grep '^[A-Z]' |
  sed 's/\\n$//')
# None found would pass against a page that lists none either.
[ -n "$messages" ] || {
  echo "found no failure line in speller.cc"
  status=1
}
# What follows each .TP of DIAGNOSTICS, as the program writes it: a bold
# line as it stands, and a .BI line's bold text, its italic word as the %s
# it stands for, and what follows.
entries=$(awk '/^\.SH DIAGNOSTICS/ { on = 1; next } /^\.SH/ { on = 0 }
  on && tp { print; tp = 0 } on && /^\.TP/ { tp = 1 }' "$page" |
  sed 's/^\.B //; s/^\.BI "\([^"]*\)" [^ ]* *\(.*\)$/\1%s\2/')
if [ "$(printf '%s\n' "$messages" | sort)" != "$(printf '%s\n' "$entries" | sort)" ]; then
  echo "speller prints these failure lines:"
  printf '%s\n' "$messages"
  echo "and speller(1) lists these:"
  printf '%s\n' "$entries"
  status=1
fi

labels=$(formats "$source/speller/timing.cc" | sed 's/^\\n//; s/ *%.*//')
[ -n "$labels" ] || {
  echo "found no summary label in timing.cc"
  status=1
}
printf '%s\n' "$labels" | grep . |
  while IFS= read -r label; do
    grep -q "^$label  *[0-9]" "$page" || {
      echo "speller(1) does not show the summary line $label"
      exit 1
    }
  done || status=1
exit $status
