#!/bin/sh
# On a 32-bit build: the whole suite, as script/tests.sh runs it, then the
# packages built without their suite, which that run covered, and checked
# as script/package-checks.sh checks them.  As root, from the root of a
# clone, on Debian 12 for i386.
set -eux
sh script/tests.sh
DEB_BUILD_OPTIONS=nocheck sh script/package-checks.sh
