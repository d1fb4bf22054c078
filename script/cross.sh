#!/bin/sh
# The programs and the library cross-built for armhf and mips64el with the
# package's hardened flags, free of warnings, and the class, byte order,
# machine and ELF checks of what they install (checks/cross.sh).  Nothing
# runs them.  As root, from the root of a clone, on Debian 12.
set -eux
apt-get update
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y cmake ninja-build dpkg-dev devscripts crossbuild-essential-armhf crossbuild-essential-mips64el
sh checks/cross.sh armhf mips64el
