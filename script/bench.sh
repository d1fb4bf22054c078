#!/bin/sh
# The benchmark: bench/run.py with the arguments given, from the folder it
# was run in, where the paths of --out and --dictionary are; -h or --help
# answers at once, before the build and the installs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Debian's own Python, as script/dictionary.sh says why.
python=/usr/bin/python3
# Where it finds what it shares with the judge (pylib/).
export PYTHONPATH="$root"

# The width of the lines it prints, as pylib/terminal.py finds it: COLUMNS
# where it is set, else the width of the terminal of its output, at most
# 100 and at least 20.
width=${COLUMNS:-0}
case $width in *[!0-9]*) width=0 ;; esac
if [ "$width" -eq 0 ] && [ -t 1 ]; then
  { width=$(stty size <&3 2> /dev/null | cut -d' ' -f2); } 3>&1
  case $width in "" | *[!0-9]*) width=0 ;; esac
fi
[ "$width" -ne 0 ] && [ "$width" -le 100 ] || width=100
[ "$width" -ge 20 ] || width=20

# fit: its input as the terminal shows it, cut at words to the width: of a
# line that returns to its start to write over itself, as apt's progress
# does, only what is written last.
fit() {
  sed -u 's/\r$//; s/.*\r//' | stdbuf -oL fold -s -w "$width"
}

# shown COMMAND...: says COMMAND before it runs, as set -x would, but cut
# to the width.
shown() {
  printf '+ %s\n' "$*" | fit >&2
}

for arg in "$@"; do
  case $arg in
    -h | --help)
      if [ -x "$python" ]; then
        exec "$python" -B "$root/bench/run.py" --help
      fi
      # bench/run.py's usage, which it prints itself once Python is there.
      fit << EOF
usage: sh script/bench.sh [--quick] [--out DIR] [--dictionary SOURCE]... [--groups NAME,...] [--rounds N]
(what each option does: README.md's Benchmark, or --help again once python3 is installed: sh script/install.sh python3)
EOF
      exit 2
      ;;
  esac
done

# fitted COMMAND...: COMMAND, its output and its errors each cut to the
# width through a pipe of its own; its status is COMMAND's.  sudo asks for
# a password only where the errors go to a terminal (script/install.sh),
# so a user who may have to give one keeps the terminal, and the lines as
# they come.
pipes=$(mktemp -d)
trap 'rm -r "$pipes"' EXIT
trap 'exit 130' HUP INT TERM
mkfifo "$pipes/out" "$pipes/err"
fitted() {
  shown "$@"
  if [ "$(id -u)" -ne 0 ] && [ -t 0 ] && [ -t 2 ]; then
    "$@"
    return
  fi
  fit < "$pipes/out" &
  out=$!
  fit < "$pipes/err" >&2 &
  err=$!
  status=0
  "$@" > "$pipes/out" 2> "$pipes/err" || status=$?
  wait "$out" "$err"
  return "$status"
}
fitted sh "$root/script/main.sh"
fitted sh "$root/script/install.sh" python3 python3-matplotlib time \
  libbenchmark-dev aspell-en hunspell hunspell-en-us
# The report's own tests first, which take a moment, since the report is
# made only when the rounds, minutes long, are over.
fitted "$python" -B "$root/bench/report_test.py"
rm -r "$pipes"
trap - EXIT HUP INT TERM
shown "$python" -B "$root/bench/run.py" "$@"
exec "$python" -B "$root/bench/run.py" "$@"
