// speller under faults and hostile input: reads that fail at every offset,
// output that cannot be written, and files of sizes and kinds that a text
// or a dictionary is seldom given.  Those of
// SpellerTest and ReadFaultSweep hold for any dictionary.

#include "scanner_model.h"
#include "speller_test_support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// A few kilobytes of everything the scanner tells apart: words with
// apostrophes and capitals, digits, runs too long for a word, high bytes,
// NULs and CR LF line ends.
std::string fault_fixture()
{
    const std::string pieces[] = {
        "In the beginning, don't 'tis rock 'n' roll O'Neil's dogs'\r\n",
        std::string(46, 'x') + "'s " + std::string(50, 'y') + "1abc def\n",
        "2nd place, abc1def ab1'cd a'1 b x2 2x 12ab well-known\n",
        "caf\xe9 caf\xc3\xa9s na\xefve don\xe2\x80\x99t \x80\xff\x7f"
        "end\n",
        std::string("nul\0byte\0\0", 11) + std::string(44, 'w') + "'s " +
            std::string(44, 'v') + "'\n",
        std::string(45, 'z') + " " + std::string(46, 'q') + "12ab cd\n",
    };
    std::string text;
    for (int round = 0; text.size() < 2500; round++)
        for (const std::string &piece : pieces)
            text += round % 2 ? piece : piece.substr(1); // shift alignments
    return text;
}

constexpr int SWEEP_PARTS = 8;

// One part of the offsets of the fixture, with the read at each failing for
// good or only once.
class ReadFaultSweep
    : public SpellerTest,
      public testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(ReadFaultSweep, TextFailsAtEveryOffset)
{
    const auto [once, part] = GetParam();
    const std::string text = fault_fixture();
    write("empty", "");
    write("text", text);
    for (size_t at = size_t(part); at <= text.size(); at += SWEEP_PARTS) {
        std::vector<int> reads = reads_of(text.substr(0, at));
        reads.push_back(FAILED_READ);
        if (once) {
            std::vector<int> rest = reads_of(text.substr(at));
            reads.insert(reads.end(), rest.begin(), rest.end());
        }
        std::vector<std::string> env{"FAULT_READ_PATH=text",
                                     "FAULT_READ_AT=" + std::to_string(at)};
        if (once)
            env.push_back("FAULT_READ_ONCE=1");
        ASSERT_TRUE(both_print({"empty", "text"},
                               HEADING + lines(model_words(reads)) +
                                   "Error reading text.\n",
                               1, env, true))
            << "offset " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, ReadFaultSweep,
                         testing::Combine(testing::Bool(),
                                          testing::Range(0, SWEEP_PARTS)));

// A list that a failed read cuts short is no list: whatever it stored, the
// load fails, even when later reads would succeed, and even at the read
// that would have found the end.
TEST_F(SpellerTest, DictionaryFailsAtEveryOffset)
{
    const std::string dictionary = "apple\r\nBanana  cherry\tdate\n" +
                                   std::string(45, 'e') + "\n" +
                                   std::string(50, 'f') + "\n\ngrape\vkiwi";
    write("dict", dictionary);
    write("text", "apple kiwi\n");
    // A mapped list is read through no call that the library can fail.
    if (run_faulty({"dict", "text"},
                   {"FAULT_READ_PATH=dict", "FAULT_READ_AT=0"})
            .err == "read through mmap, out of the faults' reach\n")
        GTEST_SKIP() << "the dictionary reads its list through mmap, which "
                        "no read fault reaches";
    for (bool once : {false, true}) {
        for (size_t at = 0; at <= dictionary.size(); at++) {
            std::vector<std::string> env{"FAULT_READ_PATH=dict",
                                         "FAULT_READ_AT=" + std::to_string(at)};
            if (once)
                env.push_back("FAULT_READ_ONCE=1");
            ASSERT_TRUE(both_print({"dict", "text"}, "Could not load dict.\n",
                                   1, env, true))
                << "offset " << at << (once ? ", once" : "");
        }
    }
}

// Output that cannot be written is no success, even when only one write
// of many failed; the failure paths keep their status.  Each row runs once
// to a pipe, to show the path it takes, once to a full device, and once
// with one write failing, though later writes would go through: its first,
// after which the run prints nothing more, or the one of the summary that
// the row names, which the untimed speller, printing no summary, skips.
TEST_F(SpellerTest, OutputThatCannotBeWritten)
{
    write("dict", "cat\n");
    write("text", "cat dgo\n");
    std::string many;
    for (int i = 0; i < 10000; i++)
        many += "dgo ";
    write("many", many + "\n");
    struct {
        std::vector<std::string> args;
        std::string out;
        int status;
        // The write of out that fails, with each printf a write of its own;
        // when empty, the first write fails.
        std::string failing{};
    } cases[] = {
        {{"dict", "text"}, HEADING + "dgo\n" + summary(1, 1, 2), 0},
        // The writes fail long before the last flush.
        {{"dict", "many"},
         HEADING + lines(std::vector<std::string>(10000, "dgo")) +
             summary(10000, 1, 10000),
         0},
        {{"dict", "absent"}, "Could not open absent.\n", 1},
        {{"nodict", "text"}, "Could not load nodict.\n", 1},
        // A line of the summary is lost and those after it are written, so
        // that the last flush succeeds: the error flag alone fails the run.
        {{"dict", "text"},
         HEADING + "dgo\n" + summary(1, 1, 2),
         0,
         "WORDS IN DICTIONARY:  1\n"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(both_print(c.args, c.out, c.status)) << c.args.back();
        for (const char *program : {speller_timed, speller_untimed}) {
            const std::string name = std::string(program) + " " + c.args.back();
            std::vector<std::string> argv{
                "/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", program};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            process_result r = run_process(argv, dir_);
            EXPECT_EQ(r.status, 1) << name << ", to /dev/full";
            EXPECT_EQ(r.err, "") << name << ", to /dev/full";

            std::vector<std::string> env{"FAULT_WRITE_ONCE=1"};
            std::string kept;
            if (!c.failing.empty()) {
                if (program == speller_untimed)
                    continue; // it prints no summary to lose
                const size_t at = c.out.find(c.failing);
                env.push_back("FAULT_WRITE_AT=" + std::to_string(at));
                kept = c.out;
                kept.erase(at, c.failing.size());
            }
            r = run_faulty(c.args, env, program);
            EXPECT_EQ(r.out, kept) << name << ", one write failing";
            EXPECT_EQ(r.status, 1) << name << ", one write failing";
            EXPECT_EQ(r.err, "") << name << ", one write failing";
        }
    }
}

// Once a write of the output has failed, the run reads no further: an
// endless text, from a pipe made as small as the system allows, ends at
// once, with status 1 (or by SIGPIPE where an ignored one does not outlive
// exec, as the probe finds), having taken about a buffer of it after the
// failure.
// On a device that fills at a chosen byte, with each printf a write of its
// own, no write follows the one that failed.
TEST_F(SpellerTest, LostOutputEndsTheRun)
{
    write("dict", "cat\n");
    std::string chunk;
    while (chunk.size() < 4096)
        chunk += "vry\n";
    // Whether a program started as the runs below are keeps the SIGPIPE
    // that its shell ignored, and so sees a failed write into a pipe without
    // a reader: under qemu-user it does not, and ends by the signal, which
    // stops its reading as well.
    child_process probe =
        spawn_process({"/bin/sh", "-c",
                       "trap '' PIPE; exec timeout 30 /bin/sh -c "
                       "'read -r line; echo x; echo kept >&2'"},
                      dir_);
    close(probe.out);
    probe.out = open("/dev/null", O_RDONLY);
    const bool ignore_kept =
        finish_process(probe).err.find("kept") != std::string::npos;
    struct {
        const char *name;
        const char *shell; // before the run, which reads standard input
        bool reader_gone;  // the pipe of standard output is closed first
        int status;
    } cases[] = {
        {"a full device", "exec >/dev/full", false, 1},
        {"a pipe without a reader, SIGPIPE ignored", "trap '' PIPE", true,
         ignore_kept ? 1 : 128 + SIGPIPE},
    };
    for (const char *program : {speller_timed, speller_untimed}) {
        for (const auto &c : cases) {
            const std::string name = std::string(program) + ": " + c.name;
            child_process child =
                spawn_process({"/bin/sh", "-c",
                               std::string(c.shell) +
                                   "; exec timeout 30 \"$0\" dict /dev/stdin",
                               program},
                              dir_);
            int pipe_size = fcntl(child.in, F_SETPIPE_SZ, 4096);
            ASSERT_GT(pipe_size, 0) << name;
            if (c.reader_gone) {
                close(child.out);
                child.out = open("/dev/null", O_RDONLY);
            }
            // Bounded, so that a run which reads on fails rather than hangs.
            size_t written = 0;
            while (written < (64u << 20)) {
                ssize_t n = ::write(child.in, chunk.data(), chunk.size());
                if (n <= 0)
                    break;
                written += size_t(n);
            }
            close(child.in);
            child.in = -1;
            process_result r = finish_process(child);
            EXPECT_EQ(r.status, c.status) << name;
            EXPECT_EQ(r.err, "") << name;
            EXPECT_LT(written, size_t(pipe_size) + (64u << 10))
                << name << ": read on after the failure";
        }
    }

    std::string many;
    for (int i = 0; i < 1000; i++)
        many += "dgo ";
    write("many", many + "\n");
    for (const char *program : {speller_timed, speller_untimed})
        for (int at : {0, 19, 100}) {
            process_result r =
                run_faulty({"dict", "many"},
                           {"FAULT_WRITE_AT=" + std::to_string(at)}, program);
            EXPECT_EQ(r.err, "0 writes after the failed one\n")
                << program << ", full at byte " << at;
            EXPECT_EQ(r.status, 1) << program << ", full at byte " << at;
        }
}

// Texts of unusual kinds and sizes: the output the rules give, in memory
// that does not grow with the text.
TEST_F(ShippedSpellerTest, HostileTexts)
{
    SKIP_WITHOUT_GNU_TIME();
    write("empty", "");
    write("small", "a\n");
    process_result baseline = run_measured({"empty", "small"});
    ASSERT_EQ(baseline.status, 0);

    // Eight times the margin that the peaks are held to below.
    write("letters", std::string(8 << 20, 'k'));
    std::string digits;
    for (int i = 0; i < 100000; i++)
        digits += "0123456789''"[i % 12];
    write("digits", digits);
    std::string nuls;
    for (int i = 0; i < 10000; i++)
        nuls += std::string("ab\0c'd\0\0", 8);
    write("nuls", nuls);

    struct {
        const char *name;
        std::string text;
        std::string out;
    } cases[] = {
        {"8 MB of letters", "letters", HEADING + summary(0, 0, 0)},
        {"digits and apostrophes", "digits", HEADING + summary(0, 0, 0)},
        {"NUL bytes throughout", "nuls",
         HEADING + lines(model_words(reads_of(nuls))) +
             summary(20000, 0, 20000)},
        {"/dev/null", "/dev/null", HEADING + summary(0, 0, 0)},
    };
    for (const auto &c : cases) {
        process_result r = run_measured({"empty", c.text});
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_LT(r.max_rss_kb, baseline.max_rss_kb + 1024) << c.name;
    }
}

// Opens the FIFO at path for writing once a reader has opened it, or gives
// -1 after 30 seconds: opened without blocking and retried while no reader
// is there, so that a program which never opens it fails the test in
// bounded time instead of hanging it.
int open_fifo_writer(const std::string &path)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int fd;
    while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
           errno == ENXIO && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (fd >= 0)
        fcntl(fd, F_SETFL, 0);
    return fd;
}

TEST_F(ShippedSpellerTest, FifoAsText)
{
    write("dict", "hello\n");
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    bool opened = false;
    std::thread writer([&fifo, &opened] {
        int fd = open_fifo_writer(fifo);
        if (fd < 0)
            return;
        opened = true;
        const char text[] = "hello wrld\n";
        (void)!::write(fd, text, sizeof text - 1);
        close(fd);
    });
    process_result r = run({"dict", "fifo"});
    writer.join();
    ASSERT_TRUE(opened) << "speller never opened the FIFO for reading";
    EXPECT_EQ(r.out, HEADING + "wrld\n" + summary(1, 1, 2));
    EXPECT_EQ(r.status, 0);
}

// A text that is standard output's own regular file, pipe or FIFO would be
// read as it is written, without end, and a list that is its pipe or FIFO
// waited on for ever: each is refused, with status 1 and without a byte
// written, and the file is left as it was.  A device that is both, another
// pipe and another file take the run as before, and so does a regular file
// as both list and output, which is read whole before a byte is written.
// Each run is bounded in time, so that one which hangs fails.
TEST_F(ShippedSpellerTest, InputThatIsItsOwnOutput)
{
    const std::string text = fault_fixture() + std::string(20000, 'a') + "\n";
    write("dict", "hello\n");
    write("text", text);
    const std::string whole = run({"dict", "text"}).out;
    ASSERT_EQ(symlink("text", (dir_ + "/link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    const std::string list = "hello\n";
    struct {
        const char *name;
        const char *args;  // the list, the text, then the redirections
        std::string input; // on standard input, a pipe from the test
        std::string out;   // what the file "out" holds after the run
        std::string piped; // what reached standard output, a pipe to the test
        int status;
    } cases[] = {
        {"text appended to itself", "dict text >> text", "", list, "", 1},
        {"text through a symbolic link", "dict link >> text", "", list, "", 1},
        {"text /dev/stdout, a pipe", "dict /dev/stdout", "", list, "", 1},
        {"text a FIFO opened both ways", "dict fifo 1<>fifo", "", list, "", 1},
        {"list /dev/stdout, a pipe", "/dev/stdout text", "", list, "", 1},
        {"list a FIFO opened both ways", "fifo text 1<>fifo", "", list, "", 1},
        {"list appended to itself", "out text >> out", "", list + whole, "", 0},
        {"/dev/null as both", "dict /dev/null > /dev/null", "", list, "", 0},
        {"text /dev/stdin, another pipe", "dict /dev/stdin", text, list, whole,
         0},
        {"appended to another file", "dict text >> out", "", list + whole, "",
         0},
    };
    for (const auto &c : cases) {
        write("text", text);
        write("out", list);
        process_result r = run_process(
            {"/bin/sh", "-c", std::string("exec timeout 30 \"$0\" ") + c.args,
             SPELLER},
            dir_, {}, c.input);
        EXPECT_EQ(r.status, c.status)
            << c.name << (r.status == 124 ? ": hangs" : "");
        EXPECT_EQ(mask_times(r.out), c.piped) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(read_file(dir_ + "/text"), text) << c.name;
        EXPECT_EQ(mask_times(read_file(dir_ + "/out")), c.out) << c.name;
    }
}

// The link that the run is given as its text is turned to the file of its
// output while the list loads: the stream opened decides, not the path.  The
// list is a FIFO, so that the load waits for the link to be turned.
TEST_F(ShippedSpellerTest, TextTurnedIntoItsOwnOutputDuringTheLoad)
{
    write("text", "hello\n");
    write("out", "");
    ASSERT_EQ(symlink("text", (dir_ + "/link").c_str()), 0);
    ASSERT_EQ(symlink("out", (dir_ + "/turned").c_str()), 0);
    const std::string fifo = dir_ + "/dict";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    child_process child = spawn_process(
        {"/bin/sh", "-c", "exec timeout 30 \"$0\" dict link >> out", SPELLER},
        dir_);
    int fd = open_fifo_writer(fifo);
    EXPECT_GE(fd, 0) << "speller never opened its list";
    EXPECT_EQ(rename((dir_ + "/turned").c_str(), (dir_ + "/link").c_str()), 0);
    if (fd >= 0) {
        const char words[] = "hello\n";
        EXPECT_EQ(::write(fd, words, sizeof words - 1),
                  ssize_t(sizeof words - 1));
        close(fd);
    }
    process_result r = finish_process(child);
    EXPECT_EQ(r.status, 1) << (r.status == 124 ? "hangs" : "");
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(read_file(dir_ + "/out"), "");
    EXPECT_EQ(read_file(dir_ + "/text"), "hello\n");
}

// Dictionaries of unusual sizes: the words that fit are counted, and memory
// grows with the words stored, not with the bytes read.
TEST_F(ShippedSpellerTest, HostileDictionaries)
{
    SKIP_WITHOUT_GNU_TIME();
    write("text", "word WORD ward\n");
    write("small", "word\n");
    process_result baseline = run_measured({"small", "text"});
    ASSERT_EQ(baseline.status, 0);

    std::string repeated;
    for (int i = 0; i < 1000000; i++)
        repeated += "word\n";
    write("repeated", repeated);
    write("huge", "word " + std::string(10 << 20, 'h') + " ward\n");

    process_result r = run({"repeated", "text"});
    EXPECT_EQ(r.out, HEADING + "ward\n" + summary(1, 1000000, 3));
    EXPECT_EQ(r.status, 0);

    r = run_measured({"huge", "text"});
    EXPECT_EQ(r.out, HEADING + summary(0, 2, 3));
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(r.max_rss_kb, baseline.max_rss_kb + 1024);
}

} // namespace
