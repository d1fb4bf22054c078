#!/bin/sh
# A dictionary of one's own judged, each SOURCE a file that implements the
# four operations of speller/dictionary.h: its contract under valgrind and
# the sanitizers, and its time and memory against the project's, in one
# table (checks/dictionary.py).  Exits 1 when a rule fails.  As root, from
# the root of a clone, on Debian 12.
#   sh script/dictionary.sh SOURCE...
set -eu
if [ $# -eq 0 ]; then
  echo "usage: sh script/dictionary.sh SOURCE..."
  exit 2
fi
# What the tests, the sanitized build and the benchmark need of those that
# script/tests.sh, script/sanitize.sh and script/bench.sh install.
apt-get update -q > /dev/null
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y -q cmake ninja-build g++ clang libclang-rt-14-dev llvm libgtest-dev valgrind time python3 python3-matplotlib libbenchmark-dev > /dev/null
python3 checks/dictionary.py "$@"
