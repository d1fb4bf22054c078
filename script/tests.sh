#!/bin/sh
# The whole suite passes with GCC, and some test ran.
set -eux
cd "$(dirname "$0")/.."
sh script/main.sh
sh script/install.sh libgtest-dev valgrind tmux binutils time pkgconf groff-base mandoc
sh checks/tests_ran.sh cmake --workflow --preset default
