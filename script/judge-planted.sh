#!/bin/sh
# The judge on the dictionaries of judge/planted/, each breaking the one rule
# its first line names, or none: judge/planted_test.py says how each fared.
set -eux
apt-get update
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y python3
python3 judge/planted_test.py
