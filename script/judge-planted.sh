#!/bin/sh
# The judge tells runs apart as it should, and finds the fault planted in
# each dictionary of judge/planted/ and none in the sound ones.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh python3
/usr/bin/python3 -B judge/differential_test.py
/usr/bin/python3 -B judge/planted_test.py
