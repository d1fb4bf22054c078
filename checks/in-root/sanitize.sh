#!/bin/sh
# In a pristine root: MAINTAINING.md's checks list pasted whole, then the
# suite under AddressSanitizer and UBSan, and the fuzzers, built with the
# same sanitizers, 60 seconds each.
set -eu
sh checks/in-root/readme-list.sh checks
cmake --workflow --preset sanitize
echo "== fuzzing"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz
sh fuzz/fuzz.sh 60
