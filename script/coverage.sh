#!/bin/sh
# The whole suite's line and branch coverage of checks/sources.txt, on demand.
set -eux
cd "$(dirname "$0")/.."
sh script/tests.sh
sh script/install.sh gcovr
cmake --preset coverage
cmake --build --preset coverage
find "$(cmake -DPRESET=coverage -P cmake/binary_dir.cmake)" -name '*.gcda' -delete
sh checks/tests_ran.sh ctest --preset coverage
# shellcheck disable=SC2046 # a filter for each source of checks/sources.txt
gcovr -r . "$(cmake -DPRESET=coverage -P cmake/binary_dir.cmake)" $(sed 's/.*/--filter &$/' checks/sources.txt) --exclude-unreachable-branches --exclude-throw-branches --branches --txt - --print-summary
