#!/bin/sh
# The whole test suite: what the main job needs and its run, then the
# tools the tests run, the build with the tests and the suite, which fails
# when no test ran, skips aside.
set -eux
cd "$(dirname "$0")/.."
sh script/main.sh
sh script/install.sh libgtest-dev valgrind tmux binutils time pkgconf groff-base mandoc
sh checks/tests_ran.sh cmake --workflow --preset default
