// A floor for speller: the text read one byte per fread, with the stream
// locked once (the cheapest portable form of that read), and cut into words
// by the same rules; no dictionary and no output but the count.  Built as
// floor_scan, and as floor_scan_samples with two processor-usage samples
// around an empty call for each word, as the timed run takes them.
//   floor_scan TEXT

#include <cctype>
#include <cstdio>
#include <sys/resource.h>

#ifndef SAMPLES
#define SAMPLES 0
#endif

[[gnu::noinline]] static void nothing(const char *word)
{
    asm volatile("" : : "r"(word) : "memory");
}

static bool read_byte(FILE *text, unsigned char *c)
{
    return fread(c, 1, 1, text) == 1;
}

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    FILE *text = fopen(argv[1], "r");
    if (text == nullptr)
        return 1;
    flockfile(text);
    char word[46];
    int length = 0;
    long words = 0;
    unsigned char c;
    rusage before, after;
    while (read_byte(text, &c)) {
        if (isalpha(c) || (c == '\'' && length > 0)) {
            word[length++] = static_cast<char>(c);
            if (length > 45) {
                while (read_byte(text, &c) && isalpha(c))
                    ;
                length = 0;
            }
        } else if (isdigit(c)) {
            while (read_byte(text, &c) && isalnum(c))
                ;
            length = 0;
        } else if (length > 0) {
            word[length] = '\0';
            length = 0;
            words++;
            if (SAMPLES) {
                getrusage(RUSAGE_SELF, &before);
                nothing(word);
                getrusage(RUSAGE_SELF, &after);
            }
        }
    }
    funlockfile(text);
    fclose(text);
    printf("%ld\n", words);
    return 0;
}
