#!/bin/sh
# Runs a step's script in a pristine Debian 12 root of one architecture,
# made with mmdebstrap from the Debian mirrors that apt uses here, on a
# copy of the tracked files; the root goes again whatever happens, and so
# does the emulation of a foreign architecture that this script set up.
#   sh .ci/root.sh ARCH SCRIPT [ARG...]
# SCRIPT runs with sh, as root, in /src, the copy of the tree, in a clean
# environment.  Needs root, mmdebstrap and arch-test, and for arm64 on
# another machine qemu-user-static and binfmt_misc.
set -eu
arch=$1
shift
# The hook that runs it takes the step from its environment; its words
# hold no quotes.
export STEP="$*"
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

# Programs of a foreign architecture run under qemu-user, registered with
# the kernel for the length of this script: the F flag has the kernel open
# the emulator now, so that it also serves inside the new root.  arm64 is
# the only architecture emulated.
if ! arch-test "$arch" > /dev/null 2>&1; then
  if [ "$arch" != arm64 ]; then
    echo "$arch programs cannot run here"
    exit 1
  fi
  emulator=/usr/bin/qemu-aarch64-static
  conf=/usr/lib/binfmt.d/qemu-aarch64.conf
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
  registered=speller-ci-aarch64
  if ! printf ':%s:%s:%s:%s:%s:%s:F' "$registered" "$type" "$offset" \
      "$magic" "$mask" "$emulator" > "$binfmt/register"; then
    registered=
    echo "$arch programs cannot run here: binfmt_misc refused qemu-aarch64"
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
git -C "$top" ls-files -z > "$scratch/files"
(cd "$top" && tar --null -T "$scratch/files" -cf -) | tar -xf - -C "$scratch/src"
# mmdebstrap runs each hook with sh, the root's path as $1; the step runs
# as a new login would have it.  Without manual pages, documents and
# translations, which no step reads: under emulation, their triggers are
# most of the root's making.
# shellcheck disable=SC2016
mmdebstrap --variant=apt --architectures="$arch" \
  --dpkgopt=force-unsafe-io --dpkgopt='path-exclude=/usr/share/man/*' \
  --dpkgopt='path-exclude=/usr/share/doc/*' \
  --dpkgopt='path-exclude=/usr/share/locale/*' \
  --customize-hook='mkdir "$1/src"' --customize-hook="sync-in $scratch/src /src" \
  --customize-hook='chroot "$1" env -i -C /src HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin sh $STEP' \
  bookworm /dev/null "$scratch/sources"
