#!/bin/sh
# Installs what is missing of the packages named, through sudo when not root.
#   sh script/install.sh [--build-deps] [PACKAGE | PATH.deb]...
set -eu
cd "$(dirname "$0")/.."
# missing ARG...: true when something is to be installed: the names in
# $missing, and the Build-Depends when $build_deps is set.
missing() {
  build_deps=
  missing=
  for name in "$@"; do
    case $name in
      --build-deps) build_deps=yes ;;
      */*) missing="$missing $name" ;;
      *)
        status=$(dpkg-query -W -f '${db:Status-Status}' "$name" 2> /dev/null || true)
        [ "$status" = installed ] || missing="$missing $name"
        ;;
    esac
  done
  if [ -n "$build_deps" ] && dpkg-checkbuilddeps > /dev/null 2>&1; then
    build_deps=
  fi
  [ -n "$missing$build_deps" ]
}
missing "$@" || exit 0

# as_root: says what is missing and the one command that installs it.
as_root() {
  echo "missing:$missing${build_deps:+ (and the Build-Depends)}" | fold -s >&2
  echo "to install it, as root:" >&2
  echo "  sh $(pwd)/script/install.sh${build_deps:+ --build-deps}$missing" >&2
}
sudo=
if [ "$(id -u)" -ne 0 ]; then
  # sudo asks for a password only where someone can answer it: a run
  # without a terminal, or a user whom sudo refuses, is told the command.
  if ! command -v sudo > /dev/null ||
    { ! sudo -n true 2> /dev/null &&
      ! { [ -t 0 ] && [ -t 2 ] && sudo -v; }; }; then
    as_root
    exit 2
  fi
  sudo=sudo
fi
# The machine's folder for locks, /run/lock where there is one, else /tmp,
# whose home this is: the judge's timing lock (judge/cost.py) takes the
# same folder.
locks=/run/lock
[ -d "$locks" ] || locks=/tmp
lock=$locks/speller-install.lock
# Any user may make the lock file, and read it to lock it.
[ -e "$lock" ] || (umask 000 && : > "$lock") 2> /dev/null || true
exec 9< "$lock"
if ! flock -n 9; then
  echo "another install on this machine is running: waiting for it" >&2
  flock 9
  # What it installed is not missing any more.
  missing "$@" || exit 0
fi
start=$(date +%s)
echo "installing$missing${build_deps:+ and the Build-Depends}" >&2
apt="$sudo env DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get -q"
# apt's own lines, which name each package as it comes and is set up, are
# the install's progress.
$apt update
# shellcheck disable=SC2086 # the names, a word each
[ -z "$missing" ] || $apt install -y $missing
[ -z "$build_deps" ] || $apt build-dep -y ./
echo "installed in $(($(date +%s) - start)) s" >&2
