// End-to-end tests of speller: the real binary run in a scratch directory,
// its whole standard output and its exit status compared with what is due.
// Those of SpellerTest hold for any dictionary that keeps the contract of
// dictionary.h, and run against both kinds of the program.

#include "speller_test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST_F(SpellerTest, CommandLineAndFailurePaths)
{
    write("dict", "cat\ndog\n");
    write("text", "cat\n");
    write("empty", "");
    ASSERT_EQ(mkdir((dir_ + "/adir").c_str(), 0755), 0);

    struct {
        const char *name;
        std::vector<std::string> args;
        std::string out;
        int status;
    } cases[] = {
        {"no argument", {}, USAGE, 1},
        {"three arguments", {"dict", "text", "text"}, USAGE, 1},
        {"dictionary and text missing",
         {"nodict", "notext"},
         "Could not load nodict.\n",
         1},
        {"hyphen-led dictionary path",
         {"-d", "text"},
         "Could not load -d.\n",
         1},
        {"hyphen-led text path", {"dict", "-t"}, "Could not open -t.\n", 1},
        {"text missing", {"dict", "absent"}, "Could not open absent.\n", 1},
        {"directory as the text",
         {"dict", "adir"},
         HEADING + "Error reading adir.\n",
         1},
        // Its first read fails.
        {"directory as the dictionary",
         {"adir", "text"},
         "Could not load adir.\n",
         1},
        {"every word known", {"dict", "text"}, HEADING + summary(0, 2, 1), 0},
        {"empty text", {"dict", "empty"}, HEADING + summary(0, 2, 0), 0},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(both_print(c.args, c.out, c.status)) << c.name;
}

// Against a clock whose kth sample holds k*k centiseconds of user time and
// 3k milliseconds of system time, the interval from sample k to k+1 is
// (2k+1) centiseconds and 3 milliseconds: each figure of the block shows
// which samples it was made of, and the total, at 0.80 where the printed
// figures add up to 0.79, that it was summed before rounding.  The library
// counts the samples, so a failure path shows that it took none beyond
// load's.
TEST_F(SpellerTest, TimedCalls)
{
    write("dict", "cat\ndog\n");
    write("text", "cat dgo dog\n");
    write("empty", "");
    ASSERT_EQ(mkdir((dir_ + "/adir").c_str(), 0755), 0);
    expect_clocked(
        {
            // load 1-2, check 3-4, 5-6 and 7-8, size 9-10, unload 11-12;
            // from 9 to 10 the user microseconds fall from 810000 to 0.
            {"three words",
             {"dict", "text"},
             HEADING + "dgo\n" +
                 summary(1, 2, 3, {"0.03", "0.34", "0.19", "0.23", "0.80"}),
             12,
             0},
            // No word, no check sample: size 3-4 and unload 5-6.
            {"no word",
             {"dict", "empty"},
             HEADING +
                 summary(0, 2, 0, {"0.03", "0.00", "0.07", "0.11", "0.22"}),
             6,
             0},
            {"usage", {}, USAGE, 0, 1},
            {"dictionary missing",
             {"absent", "text"},
             "Could not load absent.\n",
             2,
             1},
            {"text missing: unload untimed",
             {"dict", "absent"},
             "Could not open absent.\n",
             2,
             1},
            {"read error: unload untimed",
             {"dict", "adir"},
             HEADING + "Error reading adir.\n",
             2,
             1},
        },
        speller_timed, speller_untimed);
}

// The run linked against a dictionary whose unload fails, on the same clock.
TEST_F(ShippedSpellerTest, UnloadFailing)
{
    write("dict", "cat\ndog\n");
    write("text", "cat dgo dog\n");
    ASSERT_EQ(mkdir((dir_ + "/adir").c_str(), 0755), 0);
    expect_clocked(
        {
            {"unload fails",
             {"dict", "text"},
             HEADING + "cat\ndgo\ndog\nCould not unload dict.\n",
             12,
             1},
            // A failure of its own ends these runs: that of
            // unload is ignored.
            {"text missing",
             {"dict", "absent"},
             "Could not open absent.\n",
             2,
             1},
            {"read error",
             {"dict", "adir"},
             HEADING + "Error reading adir.\n",
             2,
             1},
        },
        SPELLER_FAILING_UNLOAD, SPELLER_FAILING_UNLOAD_TIMING_OFF);
}

// The default word list, absent: from the scratch folder, or where the
// build put an absolute path, unless a list is installed there.
TEST_F(SpellerTest, DefaultDictionaryMissing)
{
    if (DEFAULT_DICTIONARY[0] == '/' && access(DEFAULT_DICTIONARY, F_OK) == 0)
        GTEST_SKIP() << DEFAULT_DICTIONARY " is installed";
    write("text", "cat\n");
    for (const char *text : {"text", "absent"})
        EXPECT_TRUE(
            both_print({text}, "Could not load " DEFAULT_DICTIONARY ".\n", 1))
            << text;
}

TEST_F(SpellerTest, DefaultDictionary)
{
    if (DEFAULT_DICTIONARY[0] == '/')
        GTEST_SKIP() << "the build loads " DEFAULT_DICTIONARY " by default";
    std::filesystem::create_directories(
        std::filesystem::path(dir_ + "/" DEFAULT_DICTIONARY).parent_path());
    write(DEFAULT_DICTIONARY, "The\ncat\n");
    write("text", "the cat sta\n");
    EXPECT_TRUE(both_print({"text"}, HEADING + "sta\n" + summary(1, 2, 3), 0));
}

// A text and a word list that each reach past 2 GiB, the limit of 32-bit
// file offsets, with words on both sides of it: sparse files, whose hole
// reads as NUL bytes, a delimiter in the text and one over-long word in the
// list.  A 64-bit system has 64-bit offsets by nature; on a 32-bit one the
// test reads 2 GiB one byte at a time.
TEST_F(ShippedSpellerTest, FilesBeyondTwoGigabytes)
{
    if (sizeof(void *) > 4)
        GTEST_SKIP() << "64-bit offsets are this system's own, so none can "
                        "wrap: the test is for 32-bit systems";
    constexpr off_t BEYOND = (off_t{1} << 31) + 4096;
    struct {
        const char *name;
        std::string head, tail;
    } files[] = {
        {"dict", "aardvark\n", "\nzebra\n"},
        {"text", "aardvark zebra\n", "\nzebra zebrz\n"},
    };
    for (const auto &f : files) {
        write(f.name, f.head);
        int fd = open((dir_ + "/" + f.name).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0) << f.name;
        ASSERT_EQ(pwrite(fd, f.tail.data(), f.tail.size(), BEYOND),
                  static_cast<ssize_t>(f.tail.size()))
            << f.name;
        ASSERT_EQ(close(fd), 0) << f.name;
    }
    process_result r = run({"dict", "text"});
    EXPECT_EQ(r.out, HEADING + "zebrz\n" + summary(1, 2, 4));
    EXPECT_EQ(r.status, 0);
}

TEST_F(SpellerTest, EveryOccurrenceInItsOwnCase)
{
    write("dict", "cat\ndog\n");
    write("text", "Teh cat sat; teh dog, TEH!\n");
    EXPECT_TRUE(both_print({"dict", "text"},
                           HEADING + "Teh\nsat\nteh\nTEH\n" + summary(4, 2, 6),
                           0));
}

// Word lists as load reads them: the words between white space of every
// kind, stored as spelled and counted with their repeats, those longer than
// WORD_MAX skipped; a lookup ignores the case of ASCII letters, and nothing
// else.
TEST_F(SpellerTest, WordLists)
{
    const std::string x45(45, 'x'), y45(45, 'y');
    struct {
        const char *name;
        std::string list;
        std::string text;
        std::string out; // after the heading
    } cases[] = {
        {"a word a line", "cat\ndog\n", "cat dog\n", summary(0, 2, 2)},
        {"CR LF: no word holds the CR", "cat\r\ndog\r\n", "cat dog\n",
         summary(0, 2, 2)},
        {"every white space, around the list too", " \t\vcat\f\r dog \n\n",
         "cat dog\n", summary(0, 2, 2)},
        {"no line end after the last word", "cat\ndog", "dog\n",
         summary(0, 2, 1)},
        {"repeats stored and counted", "cat\ncat\nCat\n", "cat\n",
         summary(0, 3, 1)},
        {"empty", "", "cat\n", "cat\n" + summary(1, 0, 1)},
        {"white space alone", " \n\t\n", "cat\n", "cat\n" + summary(1, 0, 1)},
        {"case ignored either way", "Zebra\nmOUSE\n",
         "zebra ZEBRA zEbRa mouse\n", summary(0, 2, 4)},
        {"near misses", "cat\n", "cot ca cats\n",
         "cot\nca\ncats\n" + summary(3, 1, 3)},
        {"punctuation belongs to a word", "cat,\ndon't\nn'\n",
         "cat don't rock 'n' roll\n", "cat\nrock\nroll\n" + summary(3, 3, 5)},
        // As a C string ends: "dog" is no word of the list, nor a separate
        // one.
        {"a NUL byte ends the word it is in", std::string("cat\0dog fish", 12),
         "cat dog fish\n", "dog\n" + summary(1, 2, 3)},
        // The NUL and the bytes after it count toward the length, here
        // WORD_MAX in all: the word "cat" is stored and counted.
        {"a word that a NUL ends, kept at WORD_MAX bytes",
         std::string("cat\0", 4) + std::string(41, 'x') + "\n", "cat\n",
         summary(0, 1, 1)},
        // One byte more after the NUL, none of them compared, and the word
        // is too long: "cat" is neither stored nor counted.
        {"a word that a NUL ends, skipped past WORD_MAX bytes",
         std::string("cat\0", 4) + std::string(42, 'x') + "\n", "cat\n",
         "cat\n" + summary(1, 0, 1)},
        // The skipped word counts for nothing, and its first 45 letters
        // are no word of the list.
        {"the longest word kept, a longer one skipped",
         x45 + "\n" + y45 + "y\n", x45 + " " + y45 + "\n",
         y45 + "\n" + summary(1, 1, 2)},
    };
    for (const auto &c : cases) {
        write("list", c.list);
        write("text", c.text);
        EXPECT_TRUE(both_print({"list", "text"}, HEADING + c.out, 0)) << c.name;
    }
}

TEST_F(SpellerTest, ShippedDictionary)
{
    write("text", "The quick brown fox jumps over the lazy dgo.\n"
                  "Don't DON'T recieve\n");
    // The shipped list holds one word a line.
    const std::string words = read_file(DICTIONARIES "/large");
    const auto entries = unsigned(std::count(words.begin(), words.end(), '\n'));

    EXPECT_TRUE(both_print({DICTIONARIES "/large", "text"},
                           HEADING + "dgo\nrecieve\n" + summary(2, entries, 12),
                           0));
}

// The run hands the scanner's words to check and prints those it rejects:
// with an empty dictionary, exactly the words of the text.  The word rules
// themselves are tested against the scanner alone, in scanner_test.cc.
TEST_F(SpellerTest, PrintsTheScannersWords)
{
    write("empty", "");
    write("text", "'Tis don't x1y " + std::string(46, 'z') + " caf\xe9 end");
    EXPECT_TRUE(both_print({"empty", "text"},
                           HEADING + "Tis\ndon't\ncaf\n" + summary(3, 0, 3),
                           0));
}

// The words before the failed read are kept and the error is reported, even
// when the read after the failure succeeds.
TEST_F(SpellerTest, ReadErrors)
{
    const std::string l46(46, 'x');
    struct {
        const char *name;
        std::string text;
        int fail_at;
        bool once;
        std::vector<std::string> words;
    } cases[] = {
        {"after two words, in a word",
         "alpha beta gamma\n",
         12,
         false,
         {"alpha", "beta"}},
        {"at the first byte", "alpha\n", 0, false, {}},
        {"once, in the main loop: the scan ends", "alpha beta\n", 3, true, {}},
        {"once, in a digit skip: the scan goes on",
         "abc1def ghi jkl\n",
         4,
         true,
         {"def", "ghi", "jkl"}},
        {"for good, in a digit skip", "abc1def ghi jkl\n", 4, false, {}},
        {"once, in a long skip: the scan goes on",
         l46 + "abc def\n",
         46,
         true,
         {"abc", "def"}},
    };
    write("empty", "");
    for (const auto &c : cases) {
        write("text", c.text);
        std::vector<std::string> env{"FAULT_READ_PATH=text",
                                     "FAULT_READ_AT=" +
                                         std::to_string(c.fail_at)};
        if (c.once)
            env.push_back("FAULT_READ_ONCE=1");
        EXPECT_TRUE(both_print(
            {"empty", "text"},
            HEADING + lines(c.words) + "Error reading text.\n", 1, env, true))
            << c.name;
    }
}

// Each allocation of the run fails in turn, from the first to the last.
TEST_F(ShippedSpellerTest, AllocationFailures)
{
#if defined(INSTRUMENTED_BUILD) && !defined(COVERAGE_BUILD)
    GTEST_SKIP() << "the sanitizer's allocator is out of the injector's reach";
#endif
    write("dict", "cat\ndog\nbird\n");
    write("text", "cat fish\n");
    const std::string good = HEADING + "fish\n" + summary(1, 3, 2);
    int load_failures = 0;
    for (int n = 1;; n++) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        process_result r = run_faulty({"dict", "text"},
                                      {"FAULT_MALLOC_AT=" + std::to_string(n)});
        if (r.err == "fault not reached\n") {
            EXPECT_EQ(r.out, good);
            EXPECT_EQ(r.status, 0);
            break;
        }
        EXPECT_EQ(r.err, "");
        if (r.out == "Could not load dict.\n") {
            load_failures++;
        } else if (r.out != "Could not open text.\n") {
            EXPECT_EQ(r.out, good);
        }
        EXPECT_EQ(r.status, r.out == good ? 0 : 1);
        ASSERT_LT(n, 1000) << "the sweep does not end";
#ifdef COVERAGE_BUILD
        // gcov writes its counts at exit through allocations of its own,
        // which do not survive a failure: stop once load is past.
        if (r.out == "Could not open text.\n")
            break;
#endif
    }
    // The file stream and each of the four entries.
    EXPECT_EQ(load_failures, 5);
}

} // namespace
