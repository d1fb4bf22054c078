#!/bin/sh
# The programs and the library cross-built for armhf and mips64el with the
# package's hardened flags, free of warnings, and the class, byte order,
# machine and ELF checks of what they install (checks/cross.sh).  Nothing
# runs them.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh cmake ninja-build dpkg-dev devscripts crossbuild-essential-armhf crossbuild-essential-mips64el
sh checks/cross.sh armhf mips64el
