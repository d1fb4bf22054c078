#!/bin/sh
# The suite under AddressSanitizer and UBSan, built with Clang: what the
# tests need and their run first, then Clang, its sanitizer runtime and
# the symbolizer that gives its reports their files and lines.
set -eux
cd "$(dirname "$0")/.."
sh script/tests.sh
sh script/install.sh clang libclang-rt-dev llvm
sh checks/tests_ran.sh cmake --workflow --preset sanitize
