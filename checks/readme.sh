#!/bin/sh
# Prints the set-up commands for one use, from README.md or MAINTAINING.md,
# so that CI installs and runs what a newcomer pastes.  Only a block marked
# for its use is found: one without the mark is never run here.
#   sh checks/readme.sh USE             the commands, one per line
#   sh checks/readme.sh --packages USE  the packages its apt-get install
#                                       lines name, our own .deb files
#                                       left out
# USE is the name in a "<!-- set-up: USE -->" line, which comes right
# before the block of sh that it names.
set -eu
packages=
if [ "$1" = --packages ]; then
  packages=yes
  shift
fi
use=$1
top=$(dirname "$0")/..

block=$(awk -v mark="<!-- set-up: $use -->" '
  $0 == mark { found = 1; next }
  found == 1 && /^```sh$/ { found = 2; next }
  found == 2 && /^```$/ { exit }
  found == 2 { print }
' "$top/README.md" "$top/MAINTAINING.md")
if [ -z "$block" ]; then
  echo "neither README.md nor MAINTAINING.md has a set-up block named $use" >&2
  exit 1
fi
if [ -z "$packages" ]; then
  printf '%s\n' "$block"
  exit 0
fi
printf '%s\n' "$block" | awk '
  { f = 1; while ($f ~ /^[A-Z_]+=/) f++ } # settings of the environment
  $f == "apt-get" && $(f + 1) == "install" {
    for (i = f + 2; i <= NF; i++)
      if ($i ~ /^[a-z0-9][a-z0-9+.-]+$/ && $i !~ /\.deb$/)
        print $i
  }'
