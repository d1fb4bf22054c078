#!/bin/sh
# In a pristine arm64 root, under qemu-user: the package build with its
# suite.  Its packages and log go to /out, for lintian on the host.
set -eu
. checks/lib.sh
install_build_deps
build_packages /build
cp /build/*.deb /build/*.changes /build/*.buildinfo /build/build.log /out
