#!/bin/sh
# The programs and the library cross-built for each architecture of
# checks/cross.sh with the package's hardened flags, and what they install
# checked there.
set -eux
cd "$(dirname "$0")/.."
arches=$(sh checks/cross.sh --list)
compilers=$(sh checks/cross.sh --list | sed 's/^/crossbuild-essential-/')
# shellcheck disable=SC2086 # names, a word each
sh script/install.sh cmake ninja-build dpkg-dev devscripts $compilers
# shellcheck disable=SC2086
sh checks/cross.sh $arches
