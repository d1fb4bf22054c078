#!/bin/sh
# Runs every fuzz target at once for SECONDS seconds each (default 60) from
# the seeds in fuzz/corpus, and fails if any of them finds a crash.  The
# targets are the NAME_fuzz programs that fuzz/CMakeLists.txt builds, each
# with its seeds in fuzz/corpus/NAME.
#   sh fuzz/fuzz.sh [SECONDS]     after the build of script/fuzz.sh
set -u
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cmake -DPRESET=fuzz -P "$root/cmake/binary_dir.cmake")/fuzz || exit 1
targets=
for program in "$bin"/*_fuzz; do
  if [ -f "$program" ] && [ -x "$program" ]; then
    name=${program##*/}
    targets="$targets ${name%_fuzz}"
  fi
done
if [ -z "$targets" ]; then
  echo "no fuzz target in $bin: build the fuzz preset first"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in $targets; do
  mkdir -p "$work/$target"
  # New inputs go to the scratch folder; the seeds stay as they are.
  (cd "$work" && "$bin/${target}_fuzz" -max_total_time="$seconds" \
    -print_final_stats=1 "$work/$target" "$root/fuzz/corpus/$target" \
    > "$work/$target.log" 2>&1; echo $? > "$work/$target.status") &
done
wait

status=0
for target in $targets; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  result=$(cat "$work/$target.status")
  printf '%-12s %12s executions in %ss, exit status %s\n' \
    "$target" "${runs:-?}" "$seconds" "$result"
  if [ "$result" != 0 ]; then
    tail -n 40 "$work/$target.log"
    status=1
  fi
done
exit $status
