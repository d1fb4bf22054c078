#!/bin/sh
# Runs COMMAND, a run of the suite through ctest, showing its output as
# it goes, and fails when it fails or when it ran no test, skips aside:
# ctest counts a suite of skipped tests as passed, and so does a filter
# that matches none but those.  Ends with the count of what ran.
#   sh test/tests_ran.sh COMMAND [ARG...]
set -u
log=$(mktemp) || exit 1
trap 'rm -f "$log" "$log.status"' EXIT
trap 'exit 1' HUP INT TERM
{
  "$@"
  echo $? > "$log.status"
} 2>&1 | tee "$log"
status=$(cat "$log.status")
[ "$status" -eq 0 ] || exit "$status"
# ctest's last lines: "N% tests passed, F tests failed out of T", then,
# one a line, each test that did not run, with its reason in brackets.
total=$(sed -n 's/^[0-9]*% tests passed, [0-9]* tests* failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
if [ -z "$total" ]; then
  echo "$*: ctest summed up no run"
  exit 1
fi
# A disabled test counts in neither.
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log")
ran=$((total - skipped))
echo "$ran of $total tests ran, $skipped skipped"
[ "$ran" -gt 0 ]
