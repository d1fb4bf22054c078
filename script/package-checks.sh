#!/bin/sh
# The packages that script/packages.sh builds, checked: lintian, what
# each holds against checks/package-contents.txt, the ELF checks of the
# programs and the library, the autopkgtests against the packages
# installed, and their purge (checks/packages.sh).  As root, from the root of a clone, on
# Debian 12.
set -eux
sh script/packages.sh
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y lintian autopkgtest devscripts
sh checks/packages.sh
