#!/bin/sh
# The whole test suite: what the main job needs and its run, then the
# tools the tests run, the build with the tests and the suite, which fails
# when no test ran, skips aside.  As root, from the root of a clone, on
# Debian 12.
set -eux
sh script/main.sh
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y libgtest-dev valgrind tmux binutils time pkgconf groff-base mandoc
sh test/tests_ran.sh cmake --workflow --preset default
