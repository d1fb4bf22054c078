#!/bin/sh
# The suite under AddressSanitizer and UBSan, built with Clang: what the
# tests need and their run first, then Clang, its sanitizer runtime and
# the symbolizer that gives its reports their files and lines.
# As root, from the root of a clone, on Debian 12.
set -eux
sh script/tests.sh
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y clang libclang-rt-14-dev llvm
sh test/tests_ran.sh cmake --workflow --preset sanitize
