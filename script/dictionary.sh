#!/bin/sh
# A dictionary of one's own judged against every rule of speller/dictionary.h,
# then timed (judge/judge.py, whose --help says how).
#   sh script/dictionary.sh [--no-timing] [OPTION...] SOURCE...
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Debian's own Python, whose packages the install below gives it.
python=/usr/bin/python3
case "${1:-}" in
  "" | -h | --help)
    if [ -x "$python" ]; then
      exec "$python" "$root/judge/judge.py" --help
    fi
    echo "usage: sh script/dictionary.sh [--no-timing] [OPTION...] SOURCE..."
    exit 2
    ;;
esac
# What the builds, the tests, the judge's own runs and the timing need; apt
# runs only when one is missing, and waits for another's lock.
packages="cmake ninja-build g++ clang libclang-rt-14-dev llvm libgtest-dev valgrind strace time python3 python3-matplotlib libbenchmark-dev"
missing=
for name in $packages; do
  status=$(dpkg-query -W -f '${db:Status-Status}' "$name" 2> /dev/null || true)
  [ "$status" = installed ] || missing="$missing $name"
done
if [ -n "$missing" ]; then
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if [ -n "$sudo" ] && ! command -v sudo > /dev/null; then
    echo "missing:$missing; as root: apt-get install -y$missing"
    exit 2
  fi
  echo "installing$missing" >&2
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -q > /dev/null
  # shellcheck disable=SC2086 # the names, a word each
  $sudo env DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes \
    apt-get -o DPkg::Lock::Timeout=600 install -y -q $missing > /dev/null
fi
exec "$python" "$root/judge/judge.py" "$@"
