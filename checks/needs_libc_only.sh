#!/bin/sh
# Fails unless the program given needs no shared library but the C library
# (and those named after it).  The dynamic loader counts as part of the C
# library: on some systems a program needs it by name, for the stack
# protector's guard value, say.  glibc names it ld-linux*.so.N, ld.so.N or
# ld64.so.N, by architecture.
program=$1
shift
needed=$("${READELF:-readelf}" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -Ev '^ld(-linux[^/]*|64)?\.so\.[0-9]+$' | sort)
allowed=$(printf '%s\n' libc.so.6 "$@" | sort)
if [ "$needed" != "$allowed" ]; then
  printf 'needed:\n%s\nallowed:\n%s\n' "$needed" "$allowed"
  exit 1
fi
