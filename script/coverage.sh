#!/bin/sh
# The whole suite's line and branch coverage of the project's own sources,
# as checks/sources.cmake finds them, on demand.
set -eux
cd "$(dirname "$0")/.."
sh script/tests.sh
sh script/install.sh gcovr
cmake --preset coverage
cmake --build --preset coverage
find "$(cmake -DPRESET=coverage -P cmake/binary_dir.cmake)" -name '*.gcda' -delete
sh checks/tests_ran.sh ctest --preset coverage
sources=$(cmake -P checks/sources.cmake)
# shellcheck disable=SC2046 # a filter for each source
gcovr -r . "$(cmake -DPRESET=coverage -P cmake/binary_dir.cmake)" $(printf '%s\n' "$sources" | sed 's/.*/--filter &$/') --exclude-unreachable-branches --exclude-throw-branches --branches --txt - --print-summary
