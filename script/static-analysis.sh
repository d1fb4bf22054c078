#!/bin/sh
# clang-tidy, cppcheck, clang-format and shellcheck find nothing.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh cmake ninja-build g++ clang-tidy clang-format cppcheck shellcheck
sh checks/static-analysis.sh
