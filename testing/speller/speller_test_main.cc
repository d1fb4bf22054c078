// The entry of speller's end-to-end tests: the project's two programs are
// under test, or the two that the command line names after gtest's flags.
//   speller_tests [GTEST_FLAG...] [SPELLER SPELLER_TIMING_OFF]

#include "speller_test_support.h"

#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (argc == 3) {
        speller_timed = argv[1];
        speller_untimed = argv[2];
    } else if (argc != 1) {
        fprintf(stderr,
                "usage: %s [GTEST_FLAG...] [SPELLER SPELLER_TIMING_OFF]\n",
                argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}
