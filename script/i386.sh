#!/bin/sh
# On a 32-bit build: the whole suite, as script/tests.sh runs it, then the
# packages built without their suite, and checked as
# script/package-checks.sh checks them, on Debian 12 for i386.  The
# package build's own configuration, hardened and with the installed
# paths, so has its suite run on amd64 and arm64 alone.
set -eux
cd "$(dirname "$0")/.."
sh script/tests.sh
DEB_BUILD_OPTIONS=nocheck sh script/package-checks.sh
