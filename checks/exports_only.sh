#!/bin/sh
# Fails unless the shared library given defines no dynamic symbol but those
# named after it.  readelf, unlike nm, reads the objects of every
# architecture, so this also serves for a cross build.
library=$1
shift
exported=$("${READELF:-readelf}" --dyn-syms -W "$library" |
  awk '$1 ~ /^[0-9]+:$/ && $5 != "LOCAL" && $7 != "UND" { sub(/@.*/, "", $8); print $8 }' |
  sort)
allowed=$(printf '%s\n' "$@" | sort)
if [ "$exported" != "$allowed" ]; then
  printf 'exported:\n%s\nallowed:\n%s\n' "$exported" "$allowed"
  exit 1
fi
