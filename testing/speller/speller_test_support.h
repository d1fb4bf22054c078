// What the end-to-end tests of speller share: the fixed texts of its
// output, and the ways to run it in a scratch folder.

#ifndef SPELLER_SPELLER_TEST_SUPPORT_H
#define SPELLER_SPELLER_TEST_SUPPORT_H

#include "process.h"
#include "scratch_folder.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

// The programs under test, with the timing report and without it: the
// project's own, unless the command line names others (speller_test_main.cc).
inline const char *speller_timed = SPELLER;
inline const char *speller_untimed = SPELLER_TIMING_OFF;

inline const std::string HEADING = "\nMISSPELLED WORDS\n\n";
inline const std::string USAGE = "Usage: ./speller [DICTIONARY] text\n";

// The summary block that the tests expect of a run with these counts, with
// the five times as given (all rounding to zero unless said otherwise).
inline std::string summary(int64_t misspelled, unsigned int dictionary,
                           int64_t words,
                           const std::array<const char *, 5> &times = {
                               "0.00", "0.00", "0.00", "0.00", "0.00"})
{
    return "\nWORDS MISSPELLED:     " + std::to_string(misspelled) +
           "\nWORDS IN DICTIONARY:  " + std::to_string(dictionary) +
           "\nWORDS IN TEXT:        " + std::to_string(words) +
           "\nTIME IN load:         " + times[0] +
           "\nTIME IN check:        " + times[1] +
           "\nTIME IN size:         " + times[2] +
           "\nTIME IN unload:       " + times[3] +
           "\nTIME IN TOTAL:        " + times[4] + "\n\n";
}

// What the build without the timing report prints where the timed build
// prints out: the same, up to the blank line that opens the summary block.
inline std::string without_summary(const std::string &out)
{
    return out.substr(0, out.find("\nWORDS MISSPELLED:"));
}

// Processor times differ from run to run: every well-formed time becomes
// 0.00, so that the rest of the output can be compared byte for byte.
// This is the expression's home: debian/tests/speller-checks-a-text and
// pylib/summary.py mask with copies of it that point here.
inline std::string mask_times(const std::string &out)
{
    static const std::regex time("(TIME IN [A-Za-z]+: +)[0-9]+\\.[0-9]{2}\n");
    return std::regex_replace(out, time, "$010.00\n");
}

// The peak-memory tests need GNU time, which the configure may not have
// found.
#define SKIP_WITHOUT_GNU_TIME()                                                \
    do {                                                                       \
        if (GNU_TIME[0] == '\0')                                               \
            GTEST_SKIP() << "GNU time was not found at configure";             \
    } while (0)

inline std::string lines(const std::vector<std::string> &words)
{
    std::string out;
    for (const std::string &word : words)
        out += word + "\n";
    return out;
}

class SpellerTest : public ScratchFolderTest {
  protected:
    // The command line of program with args after it.
    static std::vector<std::string>
    command(const char *program, const std::vector<std::string> &args)
    {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    process_result run(const std::vector<std::string> &args,
                       const std::vector<std::string> &env = {},
                       const char *program = speller_timed)
    {
        process_result r = run_process(command(program, args), dir_, env);
        r.out = mask_times(r.out);
        return r;
    }

    // run, with the peak memory of speller measured.
    process_result run_measured(const std::vector<std::string> &args)
    {
        process_result r = ::run_measured(command(speller_timed, args), dir_);
        r.out = mask_times(r.out);
        return r;
    }

    process_result run_faulty(const std::vector<std::string> &args,
                              std::vector<std::string> env,
                              const char *program = speller_timed)
    {
        env.push_back(std::string("LD_PRELOAD=") + FAULT_LIBRARY);
        return run(args, env, program);
    }

    // What program, of either kind, prints where the timed one prints out.
    static std::string printed_by(const char *program, const std::string &out)
    {
        return program == speller_timed ? out : without_summary(out);
    }

    // Whether both kinds, run with args and env (the fault library preloaded
    // if faulty), print out, the untimed one without its summary block, end
    // with status and say nothing on standard error.
    testing::AssertionResult
    both_print(const std::vector<std::string> &args, const std::string &out,
               int status, const std::vector<std::string> &env = {},
               bool faulty = false)
    {
        for (const char *program : {speller_timed, speller_untimed}) {
            process_result r = faulty ? run_faulty(args, env, program)
                                      : run(args, env, program);
            const std::string due = printed_by(program, out);
            if (r.out != due || r.status != status || !r.err.empty())
                return testing::AssertionFailure()
                       << program << " printed "
                       << testing::PrintToString(r.out) << " with "
                       << status_text(r.status) << " and on standard error "
                       << testing::PrintToString(r.err) << ", not "
                       << testing::PrintToString(due) << " with status "
                       << status;
        }
        return testing::AssertionSuccess();
    }

    // A run against the scripted clock of the fault library: the whole
    // output, the samples taken and the status.
    struct clocked_case {
        const char *name;
        std::vector<std::string> args;
        std::string out;
        int samples;
        int status;
    };

    // Runs each case with timed, and with untimed, which takes not one
    // sample and prints no block.
    void expect_clocked(const std::vector<clocked_case> &cases,
                        const char *timed, const char *untimed)
    {
        for (const auto &c : cases) {
            process_result r = run_clocked(c.args, timed);
            EXPECT_EQ(r.out, c.out) << c.name;
            EXPECT_EQ(r.err,
                      "clock read " + std::to_string(c.samples) + " times\n")
                << c.name;
            EXPECT_EQ(r.status, c.status) << c.name;

            r = run_clocked(c.args, untimed);
            EXPECT_EQ(r.out, without_summary(c.out)) << c.name << ", untimed";
            EXPECT_EQ(r.err, "clock read 0 times\n") << c.name << ", untimed";
            EXPECT_EQ(r.status, c.status) << c.name << ", untimed";
        }
    }

    // run against the scripted clock of the fault library, times unmasked.
    process_result run_clocked(const std::vector<std::string> &args,
                               const char *program = speller_timed)
    {
        return run_process(
            command(program, args), dir_,
            {std::string("LD_PRELOAD=") + FAULT_LIBRARY, "FAULT_CLOCK=1"});
    }
};

// Tests of the project's own dictionary and of the run alone, which a
// dictionary of one's own is not held to: they run the project's programs
// only, and skip when the command line names others.
class ShippedSpellerTest : public SpellerTest {
  protected:
    void SetUp() override
    {
        SpellerTest::SetUp();
        if (std::string(speller_timed) != SPELLER)
            GTEST_SKIP() << "a test of the project's own speller";
    }
};

#endif
