#!/bin/sh
# The whole suite passes under AddressSanitizer and UBSan, built with Clang.
set -eux
cd "$(dirname "$0")/.."
sh script/tests.sh
sh script/install.sh clang libclang-rt-dev llvm
sh checks/tests_ran.sh cmake --workflow --preset sanitize
