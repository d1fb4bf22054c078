#!/bin/sh
# The judge finds the fault planted in each dictionary of judge/planted/
# and none in the sound ones.  Its unit tests are ctests of the suite
# (judge/tests.cmake), which script/tests.sh runs.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh python3 python3-matplotlib
# Debian's own Python, as script/dictionary.sh says why.
PYTHONPATH=. /usr/bin/python3 -B judge/planted_test.py
