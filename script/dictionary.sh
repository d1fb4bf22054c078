#!/bin/sh
# A dictionary of one's own judged (judge/judge.py); --install installs its tools.
#   sh script/dictionary.sh [--install | [OPTION...] SOURCE...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Debian's own Python, whose packages the install below gives it.
python=/usr/bin/python3
# Where the judge finds what it shares with the benchmark (pylib/).
export PYTHONPATH="$root"
case "${1:-}" in
  "" | -h | --help)
    if [ -x "$python" ]; then
      exec "$python" -B "$root/judge/judge.py" --help
    fi
    echo "usage: sh script/dictionary.sh [--install | [OPTION...] SOURCE...]"
    echo "(python3 is not installed: sh script/dictionary.sh --install)"
    exit 2
    ;;
esac
# What the judge's builds and tests need, those of script/main.sh,
# script/tests.sh (but the tools of the project's own tests) and
# script/sanitize.sh, then strace for its own runs and Python's plots for
# its timing; its progress goes with the judge's, to standard error.
sh "$root/script/install.sh" cmake ninja-build g++ clang libclang-rt-dev \
  llvm libgtest-dev valgrind strace time python3 python3-matplotlib >&2
[ "$1" != --install ] || exit 0
exec "$python" -B "$root/judge/judge.py" "$@"
