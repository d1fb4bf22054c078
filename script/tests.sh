#!/bin/sh
# The whole suite passes with GCC, and some test ran.
set -eux
cd "$(dirname "$0")/.."
sh script/main.sh
# The packages of the tools that the tests' configure looks for, each
# named where find_test_tool looks, and matplotlib, which the judge's
# test of its timing's picture needs (judge/cost_test.py).
sh script/install.sh libgtest-dev valgrind tmux binutils time pkgconf groff-base mandoc \
  python3 python3-matplotlib
sh checks/tests_ran.sh cmake --workflow --preset default
