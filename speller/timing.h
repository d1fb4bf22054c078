// Processor time of the dictionary operations and the summary that closes a
// full run.  With SPELLER_TIMING 0 the same calls are empty inline functions,
// so that nothing of them is left in the loop over the words.

#ifndef SPELLER_TIMING_H
#define SPELLER_TIMING_H

#include <cstdint>
#include <sys/resource.h>

#ifndef SPELLER_TIMING
#define SPELLER_TIMING 1
#endif

#if SPELLER_TIMING

// Fills usage with this process's processor usage so far.
void sample(rusage *usage);

// User plus system seconds from before to after; 0.0 when either is null.
double calculate(const rusage *before, const rusage *after);

// Prints the summary block to standard output, as speller(1) shows it.
void print_summary(int64_t misspelled_count, unsigned int dictionary_words,
                   int64_t word_count, double load_seconds,
                   double check_seconds, double size_seconds,
                   double unload_seconds);

#else

// No sample is taken, so none is ever read.
inline void sample(rusage * /*usage*/)
{
}

inline double calculate(const rusage * /*before*/, const rusage * /*after*/)
{
    return 0.0;
}

inline void print_summary(int64_t /*misspelled_count*/,
                          unsigned int /*dictionary_words*/,
                          int64_t /*word_count*/, double /*load_seconds*/,
                          double /*check_seconds*/, double /*size_seconds*/,
                          double /*unload_seconds*/)
{
}

#endif

#endif
