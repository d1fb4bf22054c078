// The least that a run of speller over a text must cost: the text read one
// byte per fread, cut into words by the same rules, and two processor-usage
// samples around a call that does nothing, for each word.  Built twice: as
// floor_speller with the stream's lock taken by every fread, and as
// floor_speller_locked with the stream locked once, as speller does it.
//   floor_speller TEXT

#include <cctype>
#include <cstdio>
#include <sys/resource.h>

#ifndef LOCK_ONCE
#define LOCK_ONCE 0
#endif

[[gnu::noinline]] static bool empty_check(const char *word)
{
    asm volatile("" : : "r"(word) : "memory");
    return true;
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
    if (LOCK_ONCE)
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
            getrusage(RUSAGE_SELF, &before);
            empty_check(word);
            getrusage(RUSAGE_SELF, &after);
        }
    }
    if (LOCK_ONCE)
        funlockfile(text);
    fclose(text);
    printf("%ld\n", words);
    return 0;
}
