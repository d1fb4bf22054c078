#!/bin/sh
# The builds beyond this machine's own, each in a pristine root that
# checks/chroot.sh makes and removes:
#   i386          the test suite, built and run natively as 32-bit x86,
#                 and lintian on the packages;
#   arm64         the Debian package build with its tests, under qemu-user,
#                 and lintian on its packages;
#   cross         the programs and the library cross-built for armhf and
#                 mips64el with the package's flags, and the ELF checks,
#                 which need no emulator;
#   reproducible  the packages built twice in different settings, and
#                 compared file by file.
#   sh checks/architectures.sh STEP [OUT_DIR]
# Run as root from the root of the repository; a step's packages and logs
# stay in OUT_DIR when one is given.
set -eu
step=$1
out=${2:-}
here=$(dirname "$0")

# What the test suite needs, as the README's set-up installs it.
suite=$(sh "$here/readme.sh" --packages tests | paste -sd, -)
# The package build's own needs come from debian/control.
build_deps='apt-get build-dep -y ./ > /dev/null'
lint='lintian --pedantic --display-info --fail-on error,warning'
# package DIR [ARGS...]: dpkg-buildpackage with ARGS in a copy of the tree
# in DIR, its log in DIR/build.log, shown at the end when it fails.
package='package() {
  dir=$1; shift
  mkdir -p "$dir" && cp -a /src "$dir/speller-1.0.0"
  (cd "$dir/speller-1.0.0" && dpkg-buildpackage -us -uc -b "$@") \
    > "$dir/build.log" 2>&1 || { tail -60 "$dir/build.log"; exit 1; }
}'

case $step in
i386)
  # The packages too, for lintian's view of a 32-bit build; their build
  # leaves out the suite, which runs next.
  exec sh "$here/chroot.sh" i386 "$suite,build-essential,debhelper,lintian" "
$build_deps
$package
DEB_BUILD_OPTIONS=nocheck package /build
$lint /build/speller_1.0.0_i386.changes
cp /build/*.deb /build/*.changes /build/*.buildinfo /out
cmake --workflow --preset default" $out
  ;;
arm64)
  # lintian runs on this machine afterwards: emulated, its hundreds of
  # Perl modules would take longer to install than the build takes.
  [ -n "$out" ] || { out=$(mktemp -d); trap 'rm -rf "$out"' EXIT; }
  sh "$here/chroot.sh" arm64 build-essential,debhelper "
$build_deps
$package
package /build
cp /build/*.deb /build/*.changes /build/*.buildinfo /build/build.log /out" "$out"
  $lint "$out/speller_1.0.0_arm64.changes"
  ;;
cross)
  # With the cross compilers alone: the C libraries of the foreign
  # architectures themselves, which a package build would want, lag behind
  # or run ahead of the cross compilers' in a point release.  So the build
  # is CMake's, with the flags that dpkg-buildflags gives the package, and
  # any compiler warning fails it.
  exec sh "$here/chroot.sh" amd64 \
    cmake,ninja-build,dpkg-dev,devscripts,crossbuild-essential-armhf,crossbuild-essential-mips64el "
mkdir -p /build
for arch in armhf mips64el; do (
  echo \"== \$arch\"
  eval \"\$(dpkg-architecture -f -a\$arch -s)\"
  eval \"\$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)\"
  # As debhelper does for CMake, which reads no CPPFLAGS.
  CFLAGS=\"\$CFLAGS \$CPPFLAGS\" CXXFLAGS=\"\$CXXFLAGS \$CPPFLAGS\"
  cmake -S . -B /build/\$arch -G Ninja -DCMAKE_BUILD_TYPE=None \\
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=\$DEB_HOST_GNU_CPU \\
    -DCMAKE_C_COMPILER=\$DEB_HOST_GNU_TYPE-gcc \\
    -DCMAKE_CXX_COMPILER=\$DEB_HOST_GNU_TYPE-g++ \\
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib/\$DEB_HOST_MULTIARCH \\
    -DBUILD_TESTING=OFF > /build/\$arch.log
  cmake --build /build/\$arch >> /build/\$arch.log
  if grep -i warning /build/\$arch.log; then exit 1; fi
  DESTDIR=/build/\$arch-root cmake --install /build/\$arch > /dev/null
  readelf -h /build/\$arch-root/usr/bin/speller | grep Machine
  # The host's objdump cannot read these: the stack clash check says
  # unknown, which hardening-check does not count as a failure, and its
  # complaint goes to a log of its own.
  sh checks/elf-checks.sh /build/\$arch-root 2> /build/\$arch-objdump.log
) done" $out
  ;;
reproducible)
  # The second build differs in the length of its path, its umask, time
  # zone, locale and number of jobs; the tests stay out of both, since
  # they change nothing that is packaged.
  exec sh "$here/chroot.sh" amd64 build-essential,debhelper "
$build_deps
$package
(umask 022; TZ=UTC LC_ALL=C DEB_BUILD_OPTIONS='nocheck parallel=1' package /build/a)
(umask 002; TZ=XYZ-14 LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=\"nocheck parallel=\$(nproc)\" package /build/a-much-longer-folder-for-the-second-build)
cd /build
status=0
for deb in a/*.deb; do
  name=\${deb#a/}
  other=a-much-longer-folder-for-the-second-build/\$name
  sha256sum \$deb \$other
  if ! cmp -s \$deb \$other; then
    echo \"\$name differs\"
    status=1
  fi
done
cp a/*.deb /out
exit \$status" $out
  ;;
*)
  echo "unknown step: $step"
  exit 1
  ;;
esac
