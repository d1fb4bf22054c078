#!/bin/sh
# Runs COMMAND, a run of the suite through ctest, showing its output as
# it goes, and fails when it fails or when it ran no test, skips aside:
# ctest counts a suite of skipped tests as passed, and so does a filter
# that matches none but those.  Ends with the count of what ran, and why
# each skipped test skipped.
#   sh checks/tests_ran.sh COMMAND [ARG...]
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
# The judge counts its sources' tests from ctest's JUnit report instead
# (judge_tests in judge/suite.py), which it reads for each test's output.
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
# Why each skipped, from ctest's full log in the build folder that it named:
# the line after gtest's "Skipped", or the test's last line of output.
folder=$(sed -n 's/^Test project //p' "$log" | tail -n 1)
if [ "$skipped" -gt 0 ] && [ -f "$folder/Testing/Temporary/LastTest.log" ]; then
  sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log" |
    while IFS= read -r name; do
      reason=$(awk -v name="$name" '
        $0 ~ /^[0-9]+\/[0-9]+ Testing: / { inside = (substr($0, index($0, ": ") + 2) == name) }
        inside && /<end of output>/ { inside = 0 }
        inside && after { print; exit }
        inside && /: Skipped$/ { after = 1 }
        inside && NF { last = $0 }
        END { if (!after) print last }' "$folder/Testing/Temporary/LastTest.log")
      echo "skipped: $name: ${reason#skipped: }"
    done
fi
[ "$ran" -gt 0 ]
