// The figures of the summary and its printing.  calculate keeps the time
// between two samples in whole microseconds until a single division, so that
// no rounding creeps in field by field and no borrow is needed.

#include "timing.h"

#include <cinttypes>
#include <cstdio>

static int64_t microseconds(const timeval &t);

// Its status is not looked at: RUSAGE_SELF with a valid record cannot fail.
void sample(rusage *usage)
{
    getrusage(RUSAGE_SELF, usage);
}

double calculate(const rusage *before, const rusage *after)
{
    if (before == nullptr || after == nullptr)
        return 0.0;
    int64_t user =
        microseconds(after->ru_utime) - microseconds(before->ru_utime);
    int64_t system =
        microseconds(after->ru_stime) - microseconds(before->ru_stime);
    return static_cast<double>(user + system) / 1000000.0;
}

void print_summary(int64_t misspelled_count, unsigned int dictionary_words,
                   int64_t word_count, double load_seconds,
                   double check_seconds, double size_seconds,
                   double unload_seconds)
{
    // The total is summed unrounded and rounded once by its own format.
    printf("\nWORDS MISSPELLED:     %" PRId64 "\n", misspelled_count);
    printf("WORDS IN DICTIONARY:  %u\n", dictionary_words);
    printf("WORDS IN TEXT:        %" PRId64 "\n", word_count);
    printf("TIME IN load:         %.2f\n", load_seconds);
    printf("TIME IN check:        %.2f\n", check_seconds);
    printf("TIME IN size:         %.2f\n", size_seconds);
    printf("TIME IN unload:       %.2f\n", unload_seconds);
    printf("TIME IN TOTAL:        %.2f\n\n",
           load_seconds + check_seconds + size_seconds + unload_seconds);
}

static int64_t microseconds(const timeval &t)
{
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_usec;
}
