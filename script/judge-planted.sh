#!/bin/sh
# The judge on the dictionaries of judge/planted/, each breaking the one rule
# its first line names, or none: judge/planted_test.py says how each fared.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh python3
/usr/bin/python3 judge/planted_test.py
