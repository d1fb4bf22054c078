#!/bin/sh
# The builds beyond this machine's own, each in a pristine root that
# checks/chroot.sh makes and removes, running a script of checks/in-root:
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
. checks/lib.sh

# What the test suite needs, as the README's set-up installs it.
suite=$(sh checks/readme.sh --packages tests | paste -sd, -)
packager=build-essential,debhelper

case $step in
i386)
  set -- i386 "$suite,$packager,lintian"
  ;;
arm64)
  # lintian runs on this machine afterwards: emulated, its hundreds of
  # Perl modules would take longer to install than the build takes.
  [ -n "$out" ] || {
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
  }
  sh checks/chroot.sh -o "$out" arm64 "$packager" checks/in-root/arm64.sh
  lint "$out/speller_${VERSION}_arm64.changes"
  exit 0
  ;;
cross)
  # With the cross compilers alone: the C libraries of the foreign
  # architectures themselves, which a package build would want, lag behind
  # or run ahead of the cross compilers' in a point release.
  set -- amd64 cmake,ninja-build,dpkg-dev,devscripts,crossbuild-essential-armhf,crossbuild-essential-mips64el
  ;;
reproducible)
  set -- amd64 "$packager"
  ;;
*)
  echo "unknown step: $step"
  exit 1
  ;;
esac
[ -z "$out" ] || set -- -o "$out" "$@"
exec sh checks/chroot.sh "$@" "checks/in-root/$step.sh"
