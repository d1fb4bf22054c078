#!/bin/sh
# clang-tidy and cppcheck over the sources of checks/sources.txt, the
# formatting of every C and C++ file, and shellcheck over every shell
# script (checks/static-analysis.sh).
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh cmake ninja-build g++ clang-tidy clang-format cppcheck shellcheck
sh checks/static-analysis.sh
