#!/bin/sh
# The checks of the packaged binaries that need no running them, so that
# they also serve for a cross build: what each needs at run time, what
# libvorel exports, and the hardening of Debian's build flags.
#   sh checks/elf_checks.sh ROOT
# ROOT holds what the speller, stairgen and libvorel1 packages install,
# unpacked or installed there.
set -eu
root=$1
here=$(cd "$(dirname "$0")" && pwd)
# The library by its soname, libvorel.so.N, whose N libvorel/CMakeLists.txt
# sets: exactly one, beside the file of the full version.
library=
for f in "$root"/usr/lib/*/libvorel.so.*; do
  case ${f##*/libvorel.so.} in
  *[!0-9]* | '') ;;
  *)
    [ -z "$library" ] || { echo "more than one libvorel.so.N in $root"; exit 1; }
    library=$f
    ;;
  esac
done
[ -n "$library" ] || { echo "no libvorel.so.N in $root"; exit 1; }
sh "$here/needs_libc_only.sh" "$root/usr/bin/speller"
sh "$here/needs_libc_only.sh" "$library"
sh "$here/needs_libc_only.sh" "$root/usr/bin/stairgen" "${library##*/}"
sh "$here/exports_only.sh" "$library" get_int
# The stack clash line reads unknown, which fails nothing, and no option
# leaves it out: Debian 12's build flags hold no -fstack-clash-protection,
# and hardening-check knows the probes of x86-64 alone.
# Debian 12's C start files carry no IBT and SHSTK properties, so no program
# linked there can have control-flow protection: that one is not asked for.
hardening-check --nocfprotection "$root/usr/bin/speller" "$library"
# stairgen is built with the stack protector too, but no function of it has
# an array on the stack, so there is no canary for the check to find.
hardening-check --nocfprotection --nostackprotector "$root/usr/bin/stairgen"
