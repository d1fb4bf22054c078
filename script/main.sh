#!/bin/sh
# The main job: the programs built without the tests, and speller on the
# short sample text with the default list.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh cmake ninja-build g++
cmake --workflow --preset programs
build/speller/speller texts/short.txt
