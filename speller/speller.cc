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

static bool is_own_output(const char *path);

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        printf("Usage: ./speller [DICTIONARY] text\n");
        return 1;
    }

    // A text that is the file standard output appends to would be read as
    // it grows, without end, and any line said of it would land in it: it
    // is refused, without a word.
    const char *text_path = argv[argc - 1];
    if (is_own_output(text_path))
        return 1;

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

    FILE *text = fopen(text_path, "r");
    if (text == nullptr) {
        printf("Could not open %s.\n", text_path);
        unload();
        return 1;
    }

    // One thread owns both streams from here on: each is locked once, so
    // that every fread and printf finds its lock held by this thread and
    // only counts it, rather than taking it with an atomic operation.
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

// True when path names the regular file that standard output writes to.
static bool is_own_output(const char *path)
{
    struct stat text, out;
    return fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
           stat(path, &text) == 0 && text.st_dev == out.st_dev &&
           text.st_ino == out.st_ino;
}
