// The word scanner: a word is handed over the moment the byte that ends it
// has been read, and no further byte is read until the caller asks again.

#include "scanner.h"

#include <cctype>

static bool read_byte(FILE *text, unsigned char *byte);
static void skip_letters(FILE *text);
static void skip_alnum(FILE *text);

bool next_word(FILE *text, char word[WORD_MAX + 1])
{
    int word_length = 0;
    unsigned char c; // unsigned, so the class tables are never indexed below 0

    while (read_byte(text, &c)) {
        if (isalpha(c) || (c == '\'' && word_length > 0)) {
            word[word_length++] = static_cast<char>(c);
            if (word_length > WORD_MAX) {
                skip_letters(text);
                word_length = 0;
            }
        } else if (isdigit(c)) {
            skip_alnum(text);
            word_length = 0;
        } else if (word_length > 0) {
            word[word_length] = '\0';
            return true;
        }
    }
    return false;
}

// Unlocked, since the caller holds the lock.  A failed read ends the text as
// its end does; the stream's error flag tells the two apart.
static bool read_byte(FILE *text, unsigned char *byte)
{
    int c = getc_unlocked(text);
    if (c == EOF)
        return false;
    *byte = static_cast<unsigned char>(c);
    return true;
}

// Skips the rest of a word that grew too long, and the byte after it
// (scanner.h).
static void skip_letters(FILE *text)
{
    unsigned char c;
    while (read_byte(text, &c) && isalpha(c))
        ;
}

// Skips the rest of a run of letters and digits, and the byte after it.
static void skip_alnum(FILE *text)
{
    unsigned char c;
    while (read_byte(text, &c) && isalnum(c))
        ;
}
