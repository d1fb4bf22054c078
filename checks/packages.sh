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
changes=../speller_${version}_$arch.changes
# The files of the build, as its .changes lists them, and so no other
# package of the parent folder.
debs=$(sed -n 's/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \(.*\.deb\)$/\1/p' "$changes")
if [ -z "$debs" ]; then
  echo "$changes lists no package"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== lintian"
lintian --pedantic --display-info --fail-on error,warning "$changes"

echo "== what each package holds"
# Each package, then its files and links, sorted, with their modes, the
# version and the architecture's folder written as VERSION and MULTIARCH;
# the -dbgsym packages hold debug files named for build IDs, which change
# with every change of code, so their names are left out.
export LC_ALL=C
for deb in $debs; do
  name=$(dpkg-deb --field "../$deb" Package)
  echo "$name"
  dpkg-deb --contents "../$deb" |
    awk -v dbgsym="${name%-dbgsym}" -v name="$name" '
      $1 !~ /^d/ && (dbgsym == name || $6 !~ /\/\.build-id\//) {
        line = "    " $1 " " $6
        if ($7 == "->") line = line " -> " $8
        print line
      }' |
    sed "s|$multiarch|MULTIARCH|g; s|$version|VERSION|g" | sort -k 2
done > "$work/contents"
if ! diff -u checks/package-contents.txt "$work/contents"; then
  echo "the packages do not hold what checks/package-contents.txt lists"
  exit 1
fi

echo "== ELF checks"
for p in speller stairgen libvorel1; do
  dpkg-deb -x "../${p}_${version}_$arch.deb" "$work/root"
done
sh checks/elf_checks.sh "$work/root"

echo "== autopkgtest"
# Every package but the -dbgsym ones, which no test uses, by their paths:
# apt-get takes a bare name for a package of its archives.
set --
for deb in $debs; do
  case $deb in *-dbgsym_*) ;; *) set -- "$@" "../$deb" ;; esac
done
sh script/install.sh "$@" > /dev/null
autopkgtest --no-built-binaries . -- null

echo "== purge"
# shellcheck disable=SC2086 # a list of names
DEBCONF_NOWARNINGS=yes apt-get purge -q -y $packages > /dev/null
for p in $packages; do
  # A purged package is gone, or known as "not-installed": one that left
  # its configuration files behind is "config-files".
  state=$(dpkg-query -W -f '${db:Status-Status}' "$p" 2>/dev/null) || state=
  if [ -n "$state" ] && [ "$state" != not-installed ]; then
    echo "$p is $state after the purge"
    exit 1
  fi
done
echo "packages built, clean, installed, tested and purged"
