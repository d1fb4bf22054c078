#!/bin/sh
# The programs build without the tests, and speller checks the short text.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh cmake ninja-build g++
cmake --workflow --preset programs
"$(cmake -DPRESET=programs -P cmake/binary_dir.cmake)/speller/speller" texts/short.txt
