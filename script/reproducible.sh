#!/bin/sh
# Two builds of the packages, the second varied by reprotest, are the same.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh dpkg-dev reprotest faketime locales-all
sh script/install.sh --build-deps
# The file order needs FUSE, another user needs that user, and another
# host name a user namespace, which the kernel grants no process in a
# chroot.  The suite stays out of both builds: it changes nothing that is
# packaged.
reprotest --vary=-fileordering,-user_group,-domain_host --no-diffoscope -c 'DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b' . '../*.deb' -- null
