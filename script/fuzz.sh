#!/bin/sh
# The libFuzzer targets find no crash in the seconds given each (fuzz/fuzz.sh).
#   sh script/fuzz.sh [SECONDS]
set -eux
cd "$(dirname "$0")/.."
# Clang and its sanitizer runtime, as script/sanitize.sh installs them.
sh script/install.sh cmake ninja-build clang libclang-rt-dev llvm
cmake --preset fuzz
cmake --build --preset fuzz
sh fuzz/fuzz.sh "$@"
