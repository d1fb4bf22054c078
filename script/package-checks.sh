#!/bin/sh
# The packages that script/packages.sh builds, checked: lintian, what
# each holds against checks/package-contents.txt, the ELF checks of the
# programs and the library, the autopkgtests against the packages
# installed, and their purge (checks/packages.sh), which needs root.
set -eux
cd "$(dirname "$0")/.."
sh script/packages.sh
sh script/install.sh lintian autopkgtest devscripts
sh checks/packages.sh
