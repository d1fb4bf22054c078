#!/bin/sh
# The consumer's answers, whichever way it was built: it asks again after
# an answer that is no number, and prints the number it got.  Prints what
# it printed instead and fails when it answers otherwise.
#   sh checks/install_consumer/answers.sh PROGRAM
set -u
program=$1
status=0
# answer INPUT DUE: the consumer given INPUT prints DUE.
answer() {
  got=$(printf '%b' "$1" | "$program")
  if [ "$got" != "$2" ]; then
    echo "$program printed: $got, not $2"
    status=1
  fi
}
answer 'x\n41\n' "number 1: number 1: got 41"
answer '7\n' "number 1: got 7"
exit "$status"
