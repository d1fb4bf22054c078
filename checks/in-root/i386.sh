#!/bin/sh
# In a pristine i386 root: the packages built without their suite and
# linted, for lintian's view of a 32-bit build.
set -eu
. checks/lib.sh
install_build_deps
DEB_BUILD_OPTIONS=nocheck build_packages /build
lint "/build/speller_${VERSION}_i386.changes"
