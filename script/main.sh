#!/bin/sh
# The main job: the programs built without the tests, and speller on the
# short sample text with the default list.  As root, from the root of a
# clone, on Debian 12.
set -eux
apt-get update
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y cmake ninja-build g++
cmake --workflow --preset programs
build/speller/speller texts/short.txt
