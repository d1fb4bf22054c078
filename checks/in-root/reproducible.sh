#!/bin/sh
# In a pristine amd64 root: the packages built twice, the second time at a
# longer path, with another umask, time zone, locale and number of jobs,
# and compared file by file.  The suite stays out of both builds: it
# changes nothing that is packaged.
set -eu
. checks/lib.sh
install_build_deps
first=/build/a
second=/build/a-much-longer-folder-for-the-second-build
(umask 022; TZ=UTC LC_ALL=C DEB_BUILD_OPTIONS='nocheck parallel=1' build_packages "$first")
(umask 002; TZ=XYZ-14 LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" build_packages "$second")
status=0
for deb in "$first"/*.deb; do
  other=$second/${deb##*/}
  sha256sum "$deb" "$other"
  if ! cmp -s "$deb" "$other"; then
    echo "${deb##*/} differs"
    status=1
  fi
done
cp "$first"/*.deb /out
exit $status
