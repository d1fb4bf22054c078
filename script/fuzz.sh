#!/bin/sh
# The libFuzzer targets, built with Clang under ASan and UBSan, and run by
# fuzz/fuzz.sh, with the arguments given.
#   sh script/fuzz.sh [SECONDS]
# As root, from the root of a clone, on Debian 12.
set -eux
apt-get update
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y cmake ninja-build clang libclang-rt-14-dev llvm
cmake --preset fuzz
cmake --build --preset fuzz
sh fuzz/fuzz.sh "$@"
