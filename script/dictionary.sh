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
# runs only when one is missing.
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
  # One install at a time on this machine: apt's own locks fail the second
  # at once.  Any user may make the lock file, and read it to lock it.
  lock=/run/lock/speller-judge-install.lock
  [ -d /run/lock ] || lock=/tmp/speller-judge-install.lock
  [ -e "$lock" ] || (umask 000 && : > "$lock") 2> /dev/null || true
  exec 9< "$lock"
  if ! flock -n 9; then
    echo "another judge on this machine is installing: waiting for it" >&2
    flock 9
  fi
  echo "installing$missing" >&2
  $sudo apt-get update -q > /dev/null
  # shellcheck disable=SC2086 # the names, a word each
  $sudo env DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes \
    apt-get install -y -q $missing > /dev/null
  exec 9<&-
fi
exec "$python" "$root/judge/judge.py" "$@"
