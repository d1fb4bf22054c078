#!/bin/sh
# Line and branch coverage of the programs and the library by the whole test
# suite, from a gcov build whose counters start at zero (needs gcovr).
#   sh checks/coverage.sh
set -eu
cd "$(dirname "$0")/.."
cmake --preset coverage > /dev/null
cmake --build --preset coverage > /dev/null
find build-coverage -name '*.gcda' -delete
ctest --preset coverage > build-coverage/tests.log || {
  tail -n 30 build-coverage/tests.log
  exit 1
}
gcovr -r . build-coverage --filter 'speller/' --filter 'libvorel/' \
  --filter 'stairgen/' --exclude '.*_test(_main)?\.cc' \
  --exclude '.*_test_support\.h' --exclude '.*_model\.h' \
  --exclude '.*/failing_unload_dictionary\.cc' \
  --exclude-unreachable-branches --exclude-throw-branches \
  --branches --txt - --print-summary
