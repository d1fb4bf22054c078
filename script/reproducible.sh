#!/bin/sh
# reprotest builds the packages twice, the second time with every variation
# it can make in a chroot, and compares them.  The file order needs FUSE,
# another user needs that user, and another host name a user namespace,
# which the kernel grants no process in a chroot.  The suite stays out of
# both builds: it changes nothing that is packaged.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh dpkg-dev reprotest faketime locales-all
sh script/install.sh --build-deps
reprotest --vary=-fileordering,-user_group,-domain_host --no-diffoscope -c 'DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b' . '../*.deb' -- null
