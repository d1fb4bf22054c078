// Tests of the conversion of processor-usage samples and of the summary.

#include "timing.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Builds a record from user and system time, each as seconds and microseconds. Unqualified calls
// in this namespace find this helper, not the sample of timing.h, so the tests never read the real
// clock.
rusage sample(long user_s, long user_us, long system_s, long system_us)
{
    // The braces zero the fields that are not set below; calculate reads only the two times.
    rusage r{};
    r.ru_utime = {user_s, user_us};
    r.ru_stime = {system_s, system_us};
    return r;
}

// Exact equality of doubles holds here because calculate divides a whole number of microseconds
// once, which gives the double nearest the decimal literal.
TEST(CalculateTest, Differences)
{
    // In the second case 2100000 - 1900000 leaves 200000 microseconds, so 0.2, though the
    // microsecond field alone falls by 800000. In the third, 2000 of user and 750000 of system
    // time make 0.752.
    struct {
        const char *name;
        rusage before, after;
        double seconds;
    } cases[] = {
        {"identical samples", sample(3, 5, 1, 7), sample(3, 5, 1, 7), 0.0},
        {"microseconds fall as seconds rise", sample(1, 900000, 0, 0),
         sample(2, 100000, 0, 0), 0.2},
        {"user and system added", sample(0, 1000, 0, 250000),
         sample(0, 3000, 1, 0), 0.752},
        {"large second counts", sample(100000000, 0, 0, 0),
         sample(100000001, 500000, 0, 0), 1.5},
        // Converted apart and added, 0.1 and 0.2 give 0.30000000000000004.
        {"one conversion of the sum", sample(0, 0, 0, 0),
         sample(0, 100000, 0, 200000), 0.3},
        {"one conversion, across seconds", sample(4, 950000, 7, 900000),
         sample(5, 50000, 8, 100000), 0.3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calculate(&c.before, &c.after), c.seconds) << c.name;
}

TEST(CalculateTest, AbsentSample)
{
    // Nonzero times, so that a null taken for a zero record would show as 4.000006 or its
    // negative.
    rusage r = sample(1, 2, 3, 4);
    EXPECT_EQ(calculate(nullptr, &r), 0.0);
    EXPECT_EQ(calculate(&r, nullptr), 0.0);
    EXPECT_EQ(calculate(nullptr, nullptr), 0.0);
}

// Compares the whole block, so a change to a label, the padding or a blank line fails it.
TEST(SummaryTest, Block)
{
    // In the first case three times of 0.004 each print as 0.00, but their sum 0.012 prints as
    // 0.01. The counts of the last case exceed the range of a 32-bit int.
    struct {
        const char *name;
        int64_t misspelled;
        unsigned int dictionary;
        int64_t words;
        double load, check, size, unload;
        const char *out;
    } cases[] = {
        {"total rounded once", 1, 3, 3, 0.004, 0.004, 0.0, 0.004,
         "\n"
         "WORDS MISSPELLED:     1\n"
         "WORDS IN DICTIONARY:  3\n"
         "WORDS IN TEXT:        3\n"
         "TIME IN load:         0.00\n"
         "TIME IN check:        0.00\n"
         "TIME IN size:         0.00\n"
         "TIME IN unload:       0.00\n"
         "TIME IN TOTAL:        0.01\n"
         "\n"},
        // Every value its own, and the total the sum of all four, so that a
        // figure left out of it, or two of them swapped, shows.
        {"each figure in its place", 11, 22, 33, 0.01, 0.02, 0.04, 0.08,
         "\n"
         "WORDS MISSPELLED:     11\n"
         "WORDS IN DICTIONARY:  22\n"
         "WORDS IN TEXT:        33\n"
         "TIME IN load:         0.01\n"
         "TIME IN check:        0.02\n"
         "TIME IN size:         0.04\n"
         "TIME IN unload:       0.08\n"
         "TIME IN TOTAL:        0.15\n"
         "\n"},
        {"wide values still start in column 23", 3000000000, 4000000000u,
         5000000000, 123.456, 0.0, 0.0, 0.0,
         "\n"
         "WORDS MISSPELLED:     3000000000\n"
         "WORDS IN DICTIONARY:  4000000000\n"
         "WORDS IN TEXT:        5000000000\n"
         "TIME IN load:         123.46\n"
         "TIME IN check:        0.00\n"
         "TIME IN size:         0.00\n"
         "TIME IN unload:       0.00\n"
         "TIME IN TOTAL:        123.46\n"
         "\n"},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        print_summary(c.misspelled, c.dictionary, c.words, c.load, c.check,
                      c.size, c.unload);
        // print_summary does not flush, so its text may still sit in the stdio buffer; it has to
        // reach the descriptor while the capture lasts.
        fflush(stdout);
        // Fetching the text also ends the capture, which must happen before the next case starts
        // its own.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
    }
}

} // namespace
