#!/bin/sh
# The programs and the library cross-build and pass checks/cross.sh.
set -eux
cd "$(dirname "$0")/.."
arches=$(sh checks/cross.sh --list)
compilers=$(sh checks/cross.sh --list | sed 's/^/crossbuild-essential-/')
# shellcheck disable=SC2086 # names, a word each
sh script/install.sh cmake ninja-build dpkg-dev devscripts $compilers
# shellcheck disable=SC2086
sh checks/cross.sh $arches
