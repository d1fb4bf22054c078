#!/bin/sh
# Renders each manual page given with groff, warnings all on, and lints it
# with mandoc where that is installed: any message fails.
status=0
for page in "$@"; do
  out=$(groff -ww -z -man -t "$page" 2>&1)
  if [ -n "$out" ]; then
    printf '%s: groff says\n%s\n' "$page" "$out"
    status=1
  fi
  if command -v mandoc >/dev/null 2>&1; then
    out=$(mandoc -T lint -W warning "$page" 2>&1)
    if [ -n "$out" ]; then
      printf '%s: mandoc says\n%s\n' "$page" "$out"
      status=1
    fi
  fi
done
exit $status
