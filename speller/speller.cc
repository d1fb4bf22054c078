// speller: checks a text against a dictionary, printing the words it does not
// hold, and times the dictionary's operations.  speller(1) says what it prints.

#include "dictionary.h"
#include "scanner.h"
#include "timing.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// The build names the default list; this copy is for the file compiled or
// checked outside the build, as cppcheck checks it.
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
    // A list or text that is standard output's own is refused without a
    // word, which would land in the very file refused.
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
    if (text_is_own_output(text)) {
        fclose(text);
        unload();
        return 1;
    }

    // Each stream is locked once for the whole scan rather than by every
    // printf, and the scanner reads the text under this lock.
    flockfile(text);
    flockfile(stdout);
    printf("\nMISSPELLED WORDS\n\n");

    // 64 bits, since a text of a few gigabytes can hold more words than a
    // 32-bit count reaches.
    int64_t word_count = 0;
    int64_t misspelled_count = 0;
    char word[WORD_MAX + 1];

    // Once a write has failed the rest of the output is lost, and an endless
    // text would be read for ever, so the error flag stops the scan.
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
        // A lost output has no channel left for the failure line.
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

    // Output that could not be written is no success, though it goes
    // unreported.
    bool written = fflush(stdout) == 0 && !ferror(stdout);
    funlockfile(stdout);
    return written ? 0 : 1;
}

// True when the file at path is the pipe or FIFO that standard output writes
// to, which the load would wait on for ever, this run being its only writer.
// The load opens the list itself, so the path decides.  A regular file is read
// whole before any byte is written, so it may be both.
static bool list_is_own_output(const char *path)
{
    struct stat list;
    return stat(path, &list) == 0 && S_ISFIFO(list.st_mode) &&
           is_standard_output(list);
}

// True when text is the regular file, pipe or FIFO that standard output
// writes to, which would be read as it is written: a regular file would grow
// without end, a pipe or FIFO feed the run its own words or wait on them for
// ever.  The open stream decides, so that no link turned since the path was
// given gets round it.  A terminal or a device such as /dev/null may be both.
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
