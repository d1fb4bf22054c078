#!/bin/sh
# The whole suite and the package checks on a 32-bit build, on i386.
set -eux
cd "$(dirname "$0")/.."
sh script/tests.sh
# The packages without their suite, which the build of the tests above
# has run here; the package build's own configuration has its suite run
# in .ci/run's package-checks steps.
DEB_BUILD_OPTIONS=nocheck sh script/package-checks.sh
