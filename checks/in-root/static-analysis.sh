#!/bin/sh
# In a pristine root: MAINTAINING.md's checks list pasted whole, then the
# static analysis.
set -eu
sh checks/in-root/readme-list.sh checks
sh checks/static-analysis.sh
