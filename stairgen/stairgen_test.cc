// End-to-end tests of stairgen: the answer goes in through a pipe, and the
// whole of standard output and the exit status are compared.

#include "process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// Faults around the program: it neither hangs nor complains, and output
// that is lost, in whole or in part, ends it with status 1.
TEST(StairgenTest, UnwritableOutputAndUnreadableInput)
{
    const std::string preload = std::string("LD_PRELOAD=") + FAULT_LIBRARY;
    struct {
        const char *name;
        const char *redirection;
        std::vector<std::string> env;
        std::string input;
        const char *out; // null where the output is lost
        int status;
    } cases[] = {
        {"output to a full device", ">/dev/full", {}, "3\n", nullptr, 1},
        // 2^31 rows would take hours to fail one by one: the first row
        // whose output is lost ends the run.
        {"greatest height to a full device",
         ">/dev/full",
         {},
         "2147483647\n",
         nullptr,
         1},
        {"refused height to a full device",
         ">/dev/full",
         {},
         "0\n",
         nullptr,
         1},
        // The prompt is lost, the staircase written.
        {"first write failing, later ones going through",
         "",
         {preload, "FAULT_WRITE_ONCE=1"},
         "2\n",
         "  #\n ##\n",
         1},
        {"input from a directory", "</", {}, "", "height: don't exist", 0},
    };
    for (const auto &c : cases) {
        // The settings reach stairgen alone, not the shell or timeout.
        std::vector<std::string> argv{
            "/bin/sh", "-c",
            std::string("exec timeout 30 env \"$@\" \"$0\" ") + c.redirection,
            STAIRGEN};
        argv.insert(argv.end(), c.env.begin(), c.env.end());
        process_result r = run_process(argv, ".", {}, c.input);
        if (c.out != nullptr) {
            EXPECT_EQ(r.out, c.out) << c.name;
        }
        EXPECT_EQ(r.status, c.status)
            << c.name << (r.status == 124 ? ": hangs" : "");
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
