#!/bin/sh
# clang-tidy and cppcheck over the sources of checks/sources.txt, the
# formatting of every C and C++ file, and shellcheck over every shell
# script (checks/static-analysis.sh).
# As root, from the root of a clone, on Debian 12.
set -eux
apt-get update
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y cmake ninja-build g++ clang-tidy clang-format cppcheck shellcheck
sh checks/static-analysis.sh
