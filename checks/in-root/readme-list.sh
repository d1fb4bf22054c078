#!/bin/sh
# In a pristine root: one of the README's set-up lists, whole and as
# written, each command shown as it runs.
#   readme-list.sh USE
set -eu
# The benchmark's whole run takes a quarter of an hour, and its figures
# mean nothing beside other work: here it makes a quick pass, which shows
# that it still builds and runs.
sh checks/readme.sh "$1" |
  sed 's|^python3 bench/run.py$|& --quick|' > /tmp/readme-list
sh -ex /tmp/readme-list
