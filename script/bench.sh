#!/bin/sh
# The benchmark: what the main job needs and its run, then the benchmark's
# own tools and its peers, and bench/run.py with the arguments given
# (python3 bench/run.py --help names them).
set -eux
cd "$(dirname "$0")/.."
sh script/main.sh
sh script/install.sh python3 python3-matplotlib time libbenchmark-dev aspell-en hunspell hunspell-en-us
/usr/bin/python3 bench/run.py "$@"
