// speller: the run, which checks a text against a dictionary and times the
// dictionary's operations.  speller(1) says what it prints; a build without
// its timing report leaves the timing out (timing.h).

#include "dictionary.h"
#include "scanner.h"
#include "timing.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// speller/CMakeLists.txt names the default list; this copy of its value is
// for the file compiled or checked outside the build, as cppcheck checks it.
#ifndef SPELLER_DEFAULT_DICTIONARY
#define SPELLER_DEFAULT_DICTIONARY "dictionaries/large"
#endif
constexpr const char *DEFAULT_DICTIONARY = SPELLER_DEFAULT_DICTIONARY;

static bool list_is_own_output(const char *path);
static bool text_is_own_output(FILE *text);
static bool is_standard_output(const struct stat &file);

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
    // A list that is standard output's own pipe or FIFO would be waited on
    // for ever, since this run is its only writer and writes nothing before
    // the load.  The load opens the list itself, so its path decides, before
    // the load and without a word, which would land in the list.
    if (list_is_own_output(dictionary))
        return 1;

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
    if (text_is_own_output(text)) {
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

    // Once a write of the output has failed, the rest of it would be lost,
    // and an endless text read for ever: the error flag, read where a word
    // has just been printed, stops the scan.
    bool lost = ferror_unlocked(stdout) != 0;
    while (!lost && next_word(text, word)) {
        word_count++;

        sample(&usage_start);
        bool known = check(word);
        sample(&usage_end);
        check_seconds += calculate(&usage_start, &usage_end);

        if (!known) {
            printf("%s\n", word);
            misspelled_count++;
            lost = ferror_unlocked(stdout) != 0;
        }
    }

    funlockfile(text);
    bool unread = ferror(text) != 0;
    fclose(text);
    if (lost || unread) {
        // A lost output takes no failure line either: there is no channel
        // left to say it on.
        if (!lost)
            printf("Error reading %s.\n", text_path);
        funlockfile(stdout);
        unload();
        return 1;
    }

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

// True when the file at path is the pipe or FIFO that standard output
// writes to.  A regular file is read whole before any byte is written, so
// it may be both the list and the output.
static bool list_is_own_output(const char *path)
{
    struct stat list;
    return stat(path, &list) == 0 && S_ISFIFO(list.st_mode) &&
           is_standard_output(list);
}

// True when text is the regular file, pipe or FIFO that standard output
// writes to.  A terminal or a device such as /dev/null may be both.
static bool text_is_own_output(FILE *text)
{
    struct stat in;
    return fstat(fileno(text), &in) == 0 &&
           (S_ISREG(in.st_mode) || S_ISFIFO(in.st_mode)) &&
           is_standard_output(in);
}

// True when file, as stat gave it, is the file that standard output is.
static bool is_standard_output(const struct stat &file)
{
    struct stat out;
    return fstat(STDOUT_FILENO, &out) == 0 && file.st_dev == out.st_dev &&
           file.st_ino == out.st_ino;
}
