#!/bin/sh
# In a pristine root: set-up lists of the README or MAINTAINING.md, each
# whole and as written, one after the other, each command shown as it runs.
#   readme-list.sh USE...
set -eu
for use in "$@"; do
  # The benchmark's whole run takes twenty minutes, and its figures
  # mean nothing beside other work: here it makes a quick pass, which
  # shows that it still builds and runs.
  sh checks/readme.sh "$use" |
    sed 's|^python3 bench/run.py$|& --quick|' > "/tmp/readme-$use"
  sh -ex "/tmp/readme-$use"
done
