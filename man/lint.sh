#!/bin/sh
# Renders each manual page given with groff, warnings all on, and lints it
# with mandoc: any message fails.
#   lint.sh GROFF MANDOC PAGE...
groff=$1 mandoc=$2
shift 2
status=0
for page in "$@"; do
  out=$("$groff" -ww -z -man -t "$page" 2>&1)
  if [ -n "$out" ]; then
    printf '%s: groff says\n%s\n' "$page" "$out"
    status=1
  fi
  out=$("$mandoc" -T lint -W warning "$page" 2>&1)
  if [ -n "$out" ]; then
    printf '%s: mandoc says\n%s\n' "$page" "$out"
    status=1
  fi
done
exit $status
