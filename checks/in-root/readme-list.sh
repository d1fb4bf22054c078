#!/bin/sh
# In a pristine root: one of the README's set-up lists, whole and as
# written, each command shown as it runs.
#   readme-list.sh USE
set -eu
sh checks/readme.sh "$1" > /tmp/readme-list
sh -ex /tmp/readme-list
