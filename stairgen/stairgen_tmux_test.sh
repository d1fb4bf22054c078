#!/bin/sh
# Runs stairgen at a real terminal under tmux, types the answers, and
# compares the screen with what a user should see.
set -u
stairgen=$1
socket="stairgen-test"
status=0
# A socket folder of its own, so that no other tmux server is in the way.
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
unset TMUX
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$TMUX_TMPDIR"' EXIT

# Prints the screen without its trailing empty lines; tmux drops the
# spaces at the end of each line.
screen() {
  tmux -L "$socket" capture-pane -p -t test | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'
}

# shows TEXT N: the screen shows TEXT at least N times.
# shellcheck disable=SC2317 # called through within
shows() {
  [ "$(screen | grep -oF -- "$1" | wc -l)" -ge "$2" ]
}

# shows_all SCREEN: the screen is exactly SCREEN.
# shellcheck disable=SC2317 # called through within
shows_all() {
  [ "$(screen)" = "$1" ]
}

# within TEST...: runs TEST until it holds, for twenty seconds at the most;
# false once that deadline has passed.
within() {
  deadline=$(($(date +%s) + 20))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# run NAME EXPECTED KEYS...: each of KEYS typed and entered in turn, once
# the prompt for it shows.
run() {
  name=$1 expected=$2
  shift 2
  # A server that starts on a busy machine has been seen to exit at once:
  # try again before giving up.
  for _ in 1 2 3; do
    tmux -L "$socket" -f /dev/null new-session -d -s test -x 60 -y 20 \
      "'$stairgen'; printf '[exit %d]' \$?; sleep 600" &&
      tmux -L "$socket" has-session -t test 2>/dev/null && break
    sleep 1
  done
  prompts=0
  for keys in "$@"; do
    prompts=$((prompts + 1))
    if ! within shows "height:" "$prompts"; then
      printf '%s: prompt %d never showed; the screen shows\n%s\n' \
        "$name" "$prompts" "$(screen)"
      status=1
      tmux -L "$socket" kill-session -t test
      return
    fi
    tmux -L "$socket" send-keys -t test -l "$keys"
    tmux -L "$socket" send-keys -t test Enter
  done
  if ! within shows_all "$expected"; then
    printf '%s: the screen shows\n%s\ninstead of\n%s\n' "$name" "$(screen)" "$expected"
    status=1
  fi
  tmux -L "$socket" kill-session -t test
}

run "height 3" "height: 3
   #
  ##
 ###
[exit 0]" 3

run "refused, then 0" "height: abc
height: 0
don't exist[exit 0]" abc 0

exit $status
