#!/bin/sh
# The checks of the packages that script/packages.sh built in the parent
# folder and installed in part: lintian, what each package holds against
# checks/package-contents.txt, the ELF checks, the autopkgtests against
# the packages installed, and their purge.  Run as root from the root of
# the tree, by script/package-checks.sh.
set -eu
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
packages=$(sed -n 's/^Package: //p' debian/control)

echo "== lintian"
lintian --pedantic --display-info --fail-on error,warning "../speller_${version}_$arch.changes"

echo "== what each package holds"
# Each package, then its files and links, sorted, with their modes, the
# version and the architecture's folder written as VERSION and MULTIARCH;
# the -dbgsym packages hold debug files named for build IDs, which change
# with every change of code, so their names are left out.
export LC_ALL=C
got=$(mktemp)
trap 'rm -f "$got"' EXIT
for deb in ../*_"$version"_*.deb; do
  name=$(dpkg-deb --field "$deb" Package)
  echo "$name"
  dpkg-deb --contents "$deb" |
    awk -v dbgsym="${name%-dbgsym}" -v name="$name" '
      $1 !~ /^d/ && (dbgsym == name || $6 !~ /\/\.build-id\//) {
        line = "    " $1 " " $6
        if ($7 == "->") line = line " -> " $8
        print line
      }' |
    sed "s|$multiarch|MULTIARCH|g; s|$version|VERSION|g" | sort -k 2
done > "$got"
if ! diff -u checks/package-contents.txt "$got"; then
  echo "the packages do not hold what checks/package-contents.txt lists"
  exit 1
fi

echo "== ELF checks"
root=$(mktemp -d)
for p in speller stairgen libvorel1; do
  dpkg-deb -x "../${p}_${version}_$arch.deb" "$root"
done
sh test/elf_checks.sh "$root"

echo "== autopkgtest"
# Every package but the -dbgsym ones, which no test uses, by their paths:
# apt-get takes a bare name for a package of its archives.
set --
for deb in ../*_"$version"_*.deb; do
  case $deb in *-dbgsym_*) ;; *) set -- "$@" "$deb" ;; esac
done
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y "$@" > /dev/null
autopkgtest --no-built-binaries . -- null

echo "== purge"
# shellcheck disable=SC2086 # a list of names
DEBCONF_NOWARNINGS=yes apt-get purge -y $packages > /dev/null
for p in $packages; do
  # The state alone, whole: "not-installed" and "config-files" are no
  # installs.
  if [ "$(dpkg-query -W -f '${db:Status-Status}' "$p" 2>/dev/null)" = installed ]; then
    echo "$p is still installed after the purge"
    exit 1
  fi
done
echo "packages built, clean, installed, tested and purged"
