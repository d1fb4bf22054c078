#!/bin/sh
# The suite under AddressSanitizer and UBSan, built with Clang: what the
# tests need and their run first, then Clang and its sanitizer runtime.
# As root, from the root of a clone, on Debian 12.
set -eux
sh script/tests.sh
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y clang libclang-rt-14-dev
sh test/tests_ran.sh cmake --workflow --preset sanitize
