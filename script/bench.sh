#!/bin/sh
# The benchmark: what the main job needs and its run, then the benchmark's
# own tools and its peers, and bench/run.py with the arguments given
# (python3 bench/run.py --help names them).  As root, from the root of a
# clone, on Debian 12.
set -eux
sh script/main.sh
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes apt-get install -y python3 python3-matplotlib time libbenchmark-dev aspell-en hunspell hunspell-en-us
python3 bench/run.py "$@"
