#!/bin/sh
# The judge tells runs apart and words its timing as it should, and finds
# the fault planted in each dictionary of judge/planted/ and none in the
# sound ones.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh python3 python3-matplotlib
/usr/bin/python3 -B judge/differential_test.py
/usr/bin/python3 -B judge/judge_test.py
/usr/bin/python3 -B judge/timing_test.py
/usr/bin/python3 -B judge/planted_test.py
