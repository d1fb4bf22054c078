// What the end-to-end tests of speller share: the fixed texts of its
// output, and the ways to run it in a scratch folder.

#ifndef TEST_SPELLER_TEST_SUPPORT_H
#define TEST_SPELLER_TEST_SUPPORT_H

#include "process.h"
#include "scratch_folder.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

inline const std::string HEADING = "\nMISSPELLED WORDS\n\n";
inline const std::string USAGE = "Usage: ./speller [DICTIONARY] text\n";

// The summary block as a run with these counts prints it, with the five
// times as given (all rounding to zero unless said otherwise).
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
                       const char *program = SPELLER)
    {
        process_result r = run_process(command(program, args), dir_, env);
        r.out = mask_times(r.out);
        return r;
    }

    // run, with the peak memory of speller measured.
    process_result run_measured(const std::vector<std::string> &args)
    {
        process_result r = ::run_measured(command(SPELLER, args), dir_);
        r.out = mask_times(r.out);
        return r;
    }

    process_result run_faulty(const std::vector<std::string> &args,
                              std::vector<std::string> env)
    {
        env.push_back(std::string("LD_PRELOAD=") + FAULT_LIBRARY);
        return run(args, env);
    }

    // run against the scripted clock of the fault library, times unmasked.
    process_result run_clocked(const std::vector<std::string> &args,
                               const char *program = SPELLER)
    {
        return run_process(
            command(program, args), dir_,
            {std::string("LD_PRELOAD=") + FAULT_LIBRARY, "FAULT_CLOCK=1"});
    }
};

#endif
