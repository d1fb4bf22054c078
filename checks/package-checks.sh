#!/bin/sh
# The checks of the packages that the README's packages list built in the
# parent folder: lintian, what each holds, the ELF checks, the
# autopkgtests against the packages installed, and their purge.  Run as
# root from the root of the tree, as MAINTAINING.md's package-checks list
# does.
#   sh checks/package-checks.sh
set -eu
cd "$(dirname "$0")/.."
. checks/lib.sh

echo "== lintian"
lint "../speller_${VERSION}_$(dpkg --print-architecture).changes"

echo "== the packages"
for deb in ../*.deb; do
  dpkg-deb --field "$deb" Package Architecture
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print "   ", $6, $7, $8 }'
done

echo "== ELF checks"
root=$(mktemp -d)
for p in speller stairgen libvorel1; do
  dpkg-deb -x "$(ls "../${p}_${VERSION}"_*.deb)" "$root"
done
sh test/elf_checks.sh "$root"

echo "== autopkgtest"
# Every package but the -dbgsym ones, which no test uses, by their paths:
# apt-get takes a bare name for a package of its archives.
set --
for deb in ../*.deb; do
  case $deb in *-dbgsym_*) ;; *) set -- "$@" "$deb" ;; esac
done
DEBIAN_FRONTEND=noninteractive apt-get install -y "$@" > /dev/null
autopkgtest --no-built-binaries . -- null

echo "== purge"
# shellcheck disable=SC2086 # a list of names
apt-get purge -y $PACKAGES > /dev/null
for p in $PACKAGES; do
  # The state alone, whole: "not-installed" and "config-files" are no
  # installs.
  if [ "$(dpkg-query -W -f '${db:Status-Status}' "$p" 2>/dev/null)" = installed ]; then
    echo "$p is still installed after the purge"
    exit 1
  fi
done
echo "packages built, clean, installed, tested and purged"
