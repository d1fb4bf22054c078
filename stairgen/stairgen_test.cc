// End-to-end tests of stairgen: the answer goes in through a pipe, and the
// whole of standard output and the exit status are compared.

#include "process.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string PROMPT = "height: ";

std::string staircase(size_t n)
{
    std::string out;
    for (size_t i = 1; i <= n; i++)
        out += std::string(n - i + 1, ' ') + std::string(i, '#') + "\n";
    return out;
}

TEST(StairgenTest, Answers)
{
    struct {
        const char *name;
        std::string input;
        std::string out;
    } cases[] = {
        {"height 1", "1\n", PROMPT + " #\n"},
        {"height 3", "3\n", PROMPT + "   #\n  ##\n ###\n"},
        {"height 100", "100\n", PROMPT + staircase(100)},
        {"height 0", "0\n", PROMPT + "don't exist"},
        {"negative height", "-4\n", PROMPT + "don't exist"},
        {"INT_MIN typed", "-2147483648\n", PROMPT + "don't exist"},
        {"empty input", "", PROMPT + "don't exist"},
        {"no answer but refused ones", "x\n\n",
         PROMPT + PROMPT + PROMPT + "don't exist"},
        {"refused answers, then a good one", "abc\n12abc\n3.5\n\n 2 \n",
         PROMPT + PROMPT + PROMPT + PROMPT + PROMPT + "  #\n ##\n"},
        {"only the first number counts", "2\n5\n", PROMPT + "  #\n ##\n"},
    };
    for (const auto &c : cases) {
        process_result r = run_process({STAIRGEN}, ".", {}, c.input);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

// Faults around the program: it neither hangs nor complains, and its status
// stays 0.  Output to a full device cannot be seen, only the rest.
TEST(StairgenTest, UnwritableOutputAndUnreadableInput)
{
    struct {
        const char *name;
        const char *redirection;
        std::string input;
        const char *out; // null where the output is lost
    } cases[] = {
        {"output to a full device", ">/dev/full", "3\n", nullptr},
        {"refused height to a full device", ">/dev/full", "0\n", nullptr},
        {"input from a directory", "</", "", "height: don't exist"},
    };
    for (const auto &c : cases) {
        process_result r = run_process(
            {"/bin/sh", "-c",
             std::string("exec timeout 30 \"$0\" ") + c.redirection, STAIRGEN},
            ".", {}, c.input);
        if (c.out != nullptr) {
            EXPECT_EQ(r.out, c.out) << c.name;
        }
        EXPECT_EQ(r.status, 0) << c.name << (r.status == 124 ? ": hangs" : "");
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST(StairgenTest, PromptShowsBeforeAnyInput)
{
    child_process child = spawn_process({STAIRGEN}, ".");
    EXPECT_EQ(read_until(child.out, PROMPT, 10000), PROMPT);
    process_result r = finish_process(child, "2\n");
    EXPECT_EQ(r.out, "  #\n ##\n");
    EXPECT_EQ(r.status, 0);
}

} // namespace
