// speller: prints every word of a text that a dictionary lacks, in the order
// of the text, then a summary of counts and of the processor time spent in
// each dictionary operation, which a build without its timing report leaves
// out (timing.h).

#include "dictionary.h"
#include "scanner.h"
#include "timing.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// Relative to the working directory, unless the build names another path,
// as a package does with the word list it installs.
#ifndef SPELLER_DEFAULT_DICTIONARY
#define SPELLER_DEFAULT_DICTIONARY "dictionaries/large"
#endif
constexpr const char *DEFAULT_DICTIONARY = SPELLER_DEFAULT_DICTIONARY;

static bool is_own_output(FILE *text);

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        printf("Usage: ./speller [DICTIONARY] text\n");
        return 1;
    }

    rusage usage_start, usage_end;
    double load_seconds = 0.0;
    double check_seconds = 0.0;
    double size_seconds = 0.0;
    double unload_seconds = 0.0;

    const char *dictionary = argc == 3 ? argv[1] : DEFAULT_DICTIONARY;

    sample(&usage_start);
    bool loaded = load(dictionary);
    sample(&usage_end);
    if (!loaded) {
        printf("Could not load %s.\n", dictionary);
        return 1;
    }
    load_seconds = calculate(&usage_start, &usage_end);

    const char *text_path = argv[argc - 1];
    FILE *text = fopen(text_path, "r");
    if (text == nullptr) {
        printf("Could not open %s.\n", text_path);
        unload();
        return 1;
    }
    // A text that is standard output's own file would be read as it is
    // written: a regular file grows without end, a pipe or FIFO feeds the
    // run its own words or waits on them for ever.  It is refused without a
    // word, which would land in the text itself.  The open stream decides,
    // so that no link turned since the path was given gets round it.
    if (is_own_output(text)) {
        fclose(text);
        unload();
        return 1;
    }

    // One thread owns both streams from here on: each is locked once, so
    // that every printf finds its lock held by this thread and only counts
    // it, rather than taking it with an atomic operation, and the scanner
    // reads the text without taking it at all.
    flockfile(text);
    flockfile(stdout);
    printf("\nMISSPELLED WORDS\n\n");

    // 64 bits, since a text of a few gigabytes can hold more words than a
    // 32-bit count reaches.
    int64_t word_count = 0;
    int64_t misspelled_count = 0;
    char word[WORD_MAX + 1];

    while (next_word(text, word)) {
        word_count++;

        sample(&usage_start);
        bool known = check(word);
        sample(&usage_end);
        check_seconds += calculate(&usage_start, &usage_end);

        if (!known) {
            printf("%s\n", word);
            misspelled_count++;
        }
    }

    funlockfile(text);
    if (ferror(text)) {
        fclose(text);
        printf("Error reading %s.\n", text_path);
        funlockfile(stdout);
        unload();
        return 1;
    }
    fclose(text);

    sample(&usage_start);
    unsigned int dictionary_words = size();
    sample(&usage_end);
    size_seconds = calculate(&usage_start, &usage_end);

    sample(&usage_start);
    bool unloaded = unload();
    sample(&usage_end);
    if (!unloaded) {
        printf("Could not unload %s.\n", dictionary);
        funlockfile(stdout);
        return 1;
    }
    unload_seconds = calculate(&usage_start, &usage_end);

    print_summary(misspelled_count, dictionary_words, word_count, load_seconds,
                  check_seconds, size_seconds, unload_seconds);

    // Output that could not be written is no success, though there is no
    // channel left to say so.
    bool written = fflush(stdout) == 0 && !ferror(stdout);
    funlockfile(stdout);
    return written ? 0 : 1;
}

// True when text is the regular file, pipe or FIFO that standard output
// writes to.  A terminal or a device such as /dev/null may be both.
static bool is_own_output(FILE *text)
{
    struct stat in, out;
    return fstat(fileno(text), &in) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           (S_ISREG(in.st_mode) || S_ISFIFO(in.st_mode)) &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}
