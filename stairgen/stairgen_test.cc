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
// that is lost, in whole or in part, or input that fails, ends it with
// status 1.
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
        {"first write failing, the height refused",
         "",
         {preload, "FAULT_WRITE_ONCE=1"},
         "0\n",
         "don't exist",
         1},
        // An input that fails is no answer, even the 3 read before it.
        {"input from a directory", "</", {}, "", "height: ", 1},
        {"input failing after the 3 of 35",
         "",
         {preload, "FAULT_READ_PATH=-", "FAULT_READ_AT=1"},
         "35\n",
         "height: ",
         1},
        {"input failing once, after the 3 of 35",
         "",
         {preload, "FAULT_READ_PATH=-", "FAULT_READ_AT=1", "FAULT_READ_ONCE=1"},
         "35\n",
         "height: ",
         1},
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

// Once a write has failed, the staircase ends: the device is full from a
// given byte on, each output call is a write of its own, and the fault
// library counts the writes attempted after the first failed one.  A row
// loop that stopped reading the error flag after a space, a mark or a line
// end would go on to the end of its row, or into the next.
TEST(StairgenTest, NoWriteAfterTheFirstFailed)
{
    // The prompt takes bytes 0 to 7; row 50 of 100 starts at byte
    // 8 + 49 * 102, its 50 marks after 51 spaces.
    constexpr long ROW_50 = 8 + 49 * 102;
    struct {
        const char *name;
        std::string input;
        long full_at;
        long attempts; // writes after the first failed one
    } cases[] = {
        {"a space of the first of INT_MAX rows", "2147483647\n", 8, 0},
        {"the first mark of a row", "100\n", ROW_50 + 51, 0},
        {"the last mark of a row", "100\n", ROW_50 + 100, 0},
        {"the line end of a row", "100\n", ROW_50 + 101, 0},
        {"the refusal of a height", "0\n", 8, 0},
        // The staircase's first write tells that the device is still full.
        {"the prompt", "3\n", 0, 1},
    };
    for (const auto &c : cases) {
        process_result r =
            run_process({"/bin/sh", "-c", "exec timeout 30 env \"$@\" \"$0\"",
                         STAIRGEN, std::string("LD_PRELOAD=") + FAULT_LIBRARY,
                         "FAULT_WRITE_AT=" + std::to_string(c.full_at)},
                        ".", {}, c.input);
        EXPECT_EQ(r.err,
                  std::to_string(c.attempts) + " writes after the failed one\n")
            << c.name;
        EXPECT_EQ(r.status, 1) << c.name << (r.status == 124 ? ": hangs" : "");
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
