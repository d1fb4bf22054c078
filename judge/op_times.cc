// op_times LIST TEXT: the processor time of each of a dictionary's four
// operations, measured in the process: load of LIST, check of every word of
// TEXT, size and unload, each printed as "NAME SECONDS" on a line.

#include "dictionary.h"
#include "scanner.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// size is repeated until this much processor time has passed, or this many
// calls, so that a size of a few nanoseconds is timed at all; its figure is
// the mean of one call.
constexpr double SIZE_SECONDS = 0.01;
constexpr long SIZE_CALLS = 1000000;

struct Word {
    char text[WORD_MAX + 1];
};

double now();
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

    double start = now();
    bool loaded = load(argv[1]);
    double load_time = now() - start;
    if (!loaded) {
        fprintf(stderr, "op_times: could not load %s\n", argv[1]);
        free(words);
        return 1;
    }

    // The answers are summed, so that no call can be left out as unused.
    size_t known = 0;
    start = now();
    for (size_t i = 0; i < count; i++)
        known += check(words[i].text) ? 1 : 0;
    double check_time = now() - start;

    unsigned long sizes = 0;
    long calls = 0;
    start = now();
    double size_time = 0;
    do {
        sizes += size();
        calls++;
        size_time = now() - start;
    } while (size_time < SIZE_SECONDS && calls < SIZE_CALLS);

    start = now();
    bool unloaded = unload();
    double unload_time = now() - start;
    free(words);

    printf("load %.9f\ncheck %.9f\nsize %.9f\nunload %.9f\n"
           "known %zu of %zu, size %lu\n",
           load_time, check_time, size_time / double(calls), unload_time, known,
           count, sizes / static_cast<unsigned long>(calls));
    return unloaded && fflush(stdout) == 0 ? 0 : 1;
}

namespace {

double now()
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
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
