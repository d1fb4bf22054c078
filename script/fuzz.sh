#!/bin/sh
# The libFuzzer targets, built with Clang under ASan and UBSan, and run by
# fuzz/fuzz.sh, with the arguments given.
#   sh script/fuzz.sh [SECONDS]
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh cmake ninja-build clang libclang-rt-dev llvm
cmake --preset fuzz
cmake --build --preset fuzz
sh fuzz/fuzz.sh "$@"
