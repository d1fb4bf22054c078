// op_times LIST TEXT: the processor time of each of a dictionary's four
// operations, measured in the process: load of LIST, check of every word of
// TEXT, size and unload, each printed as "NAME SECONDS" on a line, less what
// reading the clock itself costs, which is printed too:
//   clock       a pair of reads of the clock with nothing between them
//   load        its one call
//   check       all its calls, one for each word of TEXT
//   check_word  check's mean a call
//   size        its mean a call
//   unload      its one call

#include "dictionary.h"
#include "scanner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// size is called in batches that double until one has taken this much
// processor time or holds this many calls, so that a size of a few
// nanoseconds is timed at all, and not hidden by the clock's own cost, while
// a slow one is not called a million times; its figure is the last batch's
// mean.
constexpr double SIZE_SECONDS = 0.01;
constexpr long SIZE_CALLS = 1L << 20;
// Pairs of reads whose median is the clock's cost: a read of this clock is a
// call into the kernel on some machines, hundreds of nanoseconds.
constexpr int CLOCK_PAIRS = 1001;

struct Word {
    char text[WORD_MAX + 1];
};

double now();
double clock_pair();
// The seconds of a span that two reads of the clock took, less clock, the
// cost of the reads themselves, and never below zero.
double less_clock(double span, double clock);
Word *read_words(const char *path, size_t *count);

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "Usage: op_times LIST TEXT\n");
        return 1;
    }
    // The words are read first, so that check's time holds no scanning.
    size_t count = 0;
    Word *words = read_words(argv[2], &count);
    if (words == nullptr) {
        fprintf(stderr, "op_times: cannot read %s\n", argv[2]);
        return 1;
    }
    double clock = clock_pair();

    double start = now();
    bool loaded = load(argv[1]);
    double load_time = less_clock(now() - start, clock);
    if (!loaded) {
        fprintf(stderr, "op_times: could not load %s\n", argv[1]);
        free(words);
        return 1;
    }

    // The answers are summed, so that no call can be left out as unused.
    size_t known = 0;
    start = now();
    for (size_t i = 0; i < count; i++) {
        if (check(words[i].text))
            known++;
    }
    double check_time = less_clock(now() - start, clock);
    double check_word = count > 0 ? check_time / double(count) : 0.0;

    unsigned long sizes = 0;
    long calls = 0;
    long batch = 1;
    double size_time = 0;
    for (;; batch *= 2) {
        start = now();
        for (long i = 0; i < batch; i++)
            sizes += size();
        size_time = less_clock(now() - start, clock);
        calls += batch;
        if (size_time >= SIZE_SECONDS || batch >= SIZE_CALLS)
            break;
    }

    start = now();
    bool unloaded = unload();
    double unload_time = less_clock(now() - start, clock);
    free(words);

    printf("clock %.9f\nload %.9f\ncheck %.9f\ncheck_word %.12f\nsize %.12f\n"
           "unload %.9f\nknown %zu of %zu, size %lu\n",
           clock, load_time, check_time, check_word, size_time / double(batch),
           unload_time, known, count,
           sizes / static_cast<unsigned long>(calls));
    return unloaded && fflush(stdout) == 0 ? 0 : 1;
}

namespace {

double now()
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The seconds that a pair of reads of the clock measures around nothing:
// the median of CLOCK_PAIRS, which an interrupt in one of them leaves alone.
double clock_pair()
{
    static double spans[CLOCK_PAIRS];
    for (double &span : spans) {
        double before = now();
        span = now() - before;
    }
    std::nth_element(spans, spans + CLOCK_PAIRS / 2, spans + CLOCK_PAIRS);
    return spans[CLOCK_PAIRS / 2];
}

double less_clock(double span, double clock)
{
    return span > clock ? span - clock : 0.0;
}

// The words of the text at path as the scanner cuts them, in one array
// that the caller frees; nullptr when the text cannot be read or the memory
// is not there.
Word *read_words(const char *path, size_t *count)
{
    FILE *text = fopen(path, "r");
    if (text == nullptr)
        return nullptr;
    size_t capacity = 1024;
    auto *words = static_cast<Word *>(malloc(capacity * sizeof(Word)));
    size_t n = 0;
    while (words != nullptr && next_word(text, words[n].text)) {
        if (++n == capacity) {
            capacity *= 2;
            auto *grown =
                static_cast<Word *>(realloc(words, capacity * sizeof(Word)));
            if (grown == nullptr)
                free(words);
            words = grown;
        }
    }
    bool failed = ferror(text) != 0;
    fclose(text);
    if (failed) {
        free(words);
        return nullptr;
    }
    *count = n;
    return words;
}

} // namespace
