#!/bin/sh
# Runs every fuzz target at once for SECONDS seconds each (default 60) from
# its seeds, and fails if any finds a crash.  The targets are the sources
# fuzz/NAME_fuzz.cc, each with its program NAME_fuzz in the fuzz preset's
# build and its seeds in fuzz/corpus/NAME; one missing either fails.
#   sh fuzz/fuzz.sh [SECONDS]     after the build of script/fuzz.sh
set -u
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cmake -DPRESET=fuzz -P "$root/cmake/binary_dir.cmake")/fuzz || exit 1
targets=
status=0
for source in "$root"/fuzz/*_fuzz.cc; do
  name=${source##*/}
  name=${name%_fuzz.cc}
  if [ ! -x "$bin/${name}_fuzz" ]; then
    echo "$name: no program $bin/${name}_fuzz: fuzz/CMakeLists.txt builds none, or the fuzz preset was not built"
    status=1
  elif [ ! -d "$root/fuzz/corpus/$name" ]; then
    echo "$name: no seeds in fuzz/corpus/$name"
    status=1
  else
    targets="$targets $name"
  fi
done
if [ -z "$targets" ]; then
  echo "no fuzz target to run"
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
