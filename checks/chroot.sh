#!/bin/sh
# Runs a row of .ci/run in a pristine Debian 12 root of one architecture,
# made with mmdebstrap from the Debian mirrors that apt uses here, on a
# copy of the tracked files. The root goes again whatever happens, and so
# does the emulation of a foreign architecture that this script had to set
# up.
#   sh checks/chroot.sh [-o OUT_DIR] ARCH PACKAGES ITEMS
# PACKAGES is a comma-separated list to install first, maybe empty.
# ITEMS, the row's items, run as root in /src, the copy of the tree, by
# checks/in-root/row.sh; what they leave in /out is copied to OUT_DIR.
# Needs root, mmdebstrap and arch-test, and for an architecture this kernel
# cannot run, qemu-user-static and binfmt_misc.
set -eu
out=
if [ "${1:-}" = -o ]; then
  out=$2
  shift 2
fi
arch=$1
packages=$2
# The hook that runs them takes the items from its environment.
export CHROOT_ITEMS="$3"
top=$(cd "$(dirname "$0")/.." && pwd)

scratch=$(mktemp -d)
binfmt=/proc/sys/fs/binfmt_misc
mounted=
registered=
cleanup() {
  [ -z "$registered" ] || echo -1 > "$binfmt/$registered"
  [ -z "$mounted" ] || umount "$binfmt"
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# qemu_name ARCH: the name qemu gives Debian's architecture ARCH.
qemu_name() {
  case $1 in
    arm64) echo aarch64 ;;
    armel | armhf) echo arm ;;
    ppc64el) echo ppc64le ;;
    *) echo "$1" ;;
  esac
}

# Programs of a foreign architecture run under qemu-user, registered with
# the kernel for the length of this script: the F flag has the kernel open
# the emulator now, so that it also serves inside the new root.
if ! arch-test "$arch" > /dev/null 2>&1; then
  qemu=$(qemu_name "$arch")
  emulator=/usr/bin/qemu-$qemu-static
  conf=/usr/lib/binfmt.d/qemu-$qemu.conf
  if [ ! -x "$emulator" ] || [ ! -f "$conf" ]; then
    echo "$arch programs cannot run here: install qemu-user-static"
    exit 1
  fi
  if [ ! -e "$binfmt/register" ]; then
    if ! mount -t binfmt_misc binfmt_misc "$binfmt"; then
      echo "$arch programs cannot run here: binfmt_misc cannot be mounted"
      exit 1
    fi
    mounted=yes
  fi
  IFS=: read -r _ _ type offset magic mask _ _ < "$conf"
  registered=speller-ci-$qemu
  if ! printf ':%s:%s:%s:%s:%s:%s:F' "$registered" "$type" "$offset" \
      "$magic" "$mask" "$emulator" > "$binfmt/register"; then
    registered=
    echo "$arch programs cannot run here: binfmt_misc refused qemu-$qemu"
    exit 1
  fi
  if ! arch-test "$arch" > /dev/null; then
    echo "$arch programs do not run under $emulator"
    exit 1
  fi
fi

# The Debian sources apt reads here, as lines of a sources.list.
# shellcheck disable=SC2016 # apt's own fields, not the shell's
apt-get indextargets --format '$(ORIGIN) deb $(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Identifier: Packages' | sed -n 's/^Debian //p' | sort -u > "$scratch/sources"
if [ ! -s "$scratch/sources" ]; then
  echo "apt knows no Debian mirror here: run apt-get update first"
  exit 1
fi

mkdir "$scratch/src"
git -C "$top" ls-files -z | (cd "$top" && tar --null -T - -cf -) |
  tar -xf - -C "$scratch/src"
# mmdebstrap runs each hook with sh, the root's path as $1; the items, in
# a clean environment, as a new login would have it.
# shellcheck disable=SC2016
set -- --customize-hook='mkdir "$1/src" "$1/out"' \
  --customize-hook="sync-in $scratch/src /src" \
  --customize-hook='chroot "$1" env -i -C /src HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin sh -e checks/in-root/row.sh "$CHROOT_ITEMS"'
[ -z "$out" ] || set -- "$@" --customize-hook="sync-out /out $out"
# Without manual pages, documents and translations, which no step reads:
# under emulation, their triggers are most of the root's making.
[ -z "$packages" ] || set -- --include="$packages" "$@"
mmdebstrap --variant=apt --architectures="$arch" \
  --dpkgopt=force-unsafe-io --dpkgopt='path-exclude=/usr/share/man/*' \
  --dpkgopt='path-exclude=/usr/share/doc/*' \
  --dpkgopt='path-exclude=/usr/share/locale/*' "$@" \
  bookworm /dev/null "$scratch/sources"
