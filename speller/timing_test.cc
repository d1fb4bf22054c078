// Tests of the conversion of processor-usage samples and of the summary.

#include "timing.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

rusage sample(long user_s, long user_us, long system_s, long system_us)
{
    rusage r{};
    r.ru_utime = {user_s, user_us};
    r.ru_stime = {system_s, system_us};
    return r;
}

TEST(CalculateTest, Differences)
{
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
    };
    for (const auto &c : cases)
        EXPECT_EQ(calculate(&c.before, &c.after), c.seconds) << c.name;
}

TEST(CalculateTest, AbsentSample)
{
    rusage r = sample(1, 2, 3, 4);
    EXPECT_EQ(calculate(nullptr, &r), 0.0);
    EXPECT_EQ(calculate(&r, nullptr), 0.0);
    EXPECT_EQ(calculate(nullptr, nullptr), 0.0);
}

TEST(SummaryTest, TotalIsRoundedOnce)
{
    testing::internal::CaptureStdout();
    print_summary(1, 3, 3, 0.004, 0.004, 0.0, 0.004);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n"
              "WORDS MISSPELLED:     1\n"
              "WORDS IN DICTIONARY:  3\n"
              "WORDS IN TEXT:        3\n"
              "TIME IN load:         0.00\n"
              "TIME IN check:        0.00\n"
              "TIME IN size:         0.00\n"
              "TIME IN unload:       0.00\n"
              "TIME IN TOTAL:        0.01\n"
              "\n");
}

TEST(SummaryTest, WideValuesStillStartInColumn23)
{
    testing::internal::CaptureStdout();
    print_summary(3000000000, 4000000000u, 5000000000, 123.456, 0.0, 0.0, 0.0);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n"
              "WORDS MISSPELLED:     3000000000\n"
              "WORDS IN DICTIONARY:  4000000000\n"
              "WORDS IN TEXT:        5000000000\n"
              "TIME IN load:         123.46\n"
              "TIME IN check:        0.00\n"
              "TIME IN size:         0.00\n"
              "TIME IN unload:       0.00\n"
              "TIME IN TOTAL:        123.46\n"
              "\n");
}

} // namespace
