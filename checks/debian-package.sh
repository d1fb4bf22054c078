#!/bin/sh
# Builds the Debian packages from a copy of the tree, lints them, installs
# them, runs their autopkgtests against what is installed, and purges them
# again. Run as root from the root of the repository; the packages and the
# build log stay in the folder given, or go with the scratch folder used
# when none is.
#   sh checks/debian-package.sh [OUT_DIR]
set -eu
. checks/lib.sh
if [ $# -gt 0 ]; then
  out=$1
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  scratch=
else
  out=$(mktemp -d)
  scratch=$out
fi
installed=
# Whatever happens, the packages go again, and so does a scratch folder.
cleanup() {
  # shellcheck disable=SC2086 # a list of names
  [ -z "$installed" ] || apt-get purge -y $PACKAGES > /dev/null 2>&1 || true
  [ -z "$scratch" ] || rm -rf "$scratch"
}
trap cleanup EXIT

# any_installed: prints the first of the packages that is installed.
any_installed() {
  for p in $PACKAGES; do
    # The state alone, whole: "not-installed" and "half-installed" hold
    # the word too.
    if [ "$(dpkg-query -W -f '${db:Status-Status}' "$p" 2>/dev/null)" = installed ]; then
      echo "$p"
      return 0
    fi
  done
  return 1
}

if p=$(any_installed); then
  echo "$p is installed already: this check would remove it"
  exit 1
fi

# dpkg-buildpackage writes beside the source folder, so build in a copy,
# $src, of the tracked files alone.
echo "== the package build"
build_packages "$out"

echo "== lintian"
lint "$out/speller_${VERSION}_$(dpkg --print-architecture).changes"

echo "== the packages"
for deb in "$out"/*.deb; do
  dpkg-deb --field "$deb" Package Architecture
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print "   ", $6, $7, $8 }'
done

echo "== ELF checks"
root=$out/speller-root
for p in speller stairgen libvorel1; do
  dpkg-deb -x "$(ls "$out/${p}_${VERSION}"_*.deb)" "$root"
done
sh checks/elf-checks.sh "$root"

echo "== the README's lines after the build"
# As a newcomer runs them, from the source folder, whose parent holds the
# packages: the install line, with its own set of packages, and the run.
sh checks/readme.sh packages | sed '1,/^dpkg-buildpackage/d' > "$out/after-build"
installed=yes
(cd "$src" && DEBIAN_FRONTEND=noninteractive sh -ex "$out/after-build") \
  > "$out/install.log" 2>&1 || { cat "$out/install.log"; exit 1; }
# The last of them and what it printed.
awk '/^\+ / { last = "" } { last = last $0 "\n" } END { printf "%s", last }' \
  "$out/install.log"

echo "== autopkgtest"
# Every package but the -dbgsym ones, which no test uses.
set --
for deb in "$out"/*.deb; do
  case $deb in *-dbgsym_*) ;; *) set -- "$@" "$deb" ;; esac
done
# By their paths: apt-get takes a bare name for a package of its archives.
DEBIAN_FRONTEND=noninteractive apt-get install -y "$@" >> "$out/install.log"
autopkgtest --no-built-binaries "$src" -- null
# shellcheck disable=SC2086 # a list of names
apt-get purge -y $PACKAGES > /dev/null
installed=
if p=$(any_installed); then
  echo "$p is still installed after the purge"
  exit 1
fi
echo "packages built, clean, installed, tested and purged"
