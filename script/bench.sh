#!/bin/sh
# The benchmark: bench/run.py with the arguments given.
set -eux
cd "$(dirname "$0")/.."
sh script/main.sh
sh script/install.sh python3 python3-matplotlib time libbenchmark-dev aspell-en hunspell hunspell-en-us
/usr/bin/python3 bench/run.py "$@"
