#!/bin/sh
# The judge finds the fault planted in each dictionary of judge/planted/.
set -eux
cd "$(dirname "$0")/.."
sh script/install.sh python3
/usr/bin/python3 judge/planted_test.py
