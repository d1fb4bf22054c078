// Processor time of the dictionary operations and the summary that closes a
// full run.  timing.cc measures; timing_off.cc, linked instead into a build
// without the timing report, takes no sample and prints nothing.

#ifndef SPELLER_TIMING_H
#define SPELLER_TIMING_H

#include <cstdint>
#include <sys/resource.h>

// Fills usage with this process's processor usage so far.
void sample(rusage *usage);

// User plus system time, in seconds, from before to after; 0.0 when either
// is null.
double calculate(const rusage *before, const rusage *after);

// Prints the eight lines of the summary block to standard output.
void print_summary(int64_t misspelled_count, unsigned int dictionary_words,
                   int64_t word_count, double load_seconds,
                   double check_seconds, double size_seconds,
                   double unload_seconds);

#endif
