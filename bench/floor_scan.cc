// A floor for speller: the run less its dictionary and its printing.  The
// text is opened, locked and cut into words by the run's own scanner, and
// only the words are counted.  Built as floor_scan, and as
// floor_scan_samples with the run's two processor-usage samples around an
// empty call for each word, as the timed run takes them.
//   floor_scan TEXT

#include "scanner.h"
#include "timing.h"

#include <cstdio>

#ifndef SAMPLES
#define SAMPLES 0
#endif

// Where the timed run calls check: a call the compiler cannot drop.
[[gnu::noinline]] static void nothing(const char *word)
{
    asm volatile("" : : "r"(word) : "memory");
}

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    FILE *text = fopen(argv[1], "r");
    if (text == nullptr)
        return 1;
    flockfile(text);
    char word[WORD_MAX + 1];
    long words = 0;
    rusage before, after;
    while (next_word(text, word)) {
        words++;
        if (SAMPLES) {
            sample(&before);
            nothing(word);
            sample(&after);
        }
    }
    funlockfile(text);
    fclose(text);
    printf("%ld\n", words);
    return 0;
}
