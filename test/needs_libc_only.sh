#!/bin/sh
# Fails unless the program given needs no shared library but the C library
# (and those named after it).
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
allowed=$(printf '%s\n' libc.so.6 "$@" | sort)
if [ "$needed" != "$allowed" ]; then
  printf 'needed:\n%s\nallowed:\n%s\n' "$needed" "$allowed"
  exit 1
fi
