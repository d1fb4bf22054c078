// The word scanner, which cuts a text into the words that the run checks.

#ifndef SPELLER_SCANNER_H
#define SPELLER_SCANNER_H

#include "dictionary.h"

#include <cstdio>

// Reads text up to the byte that ends the next word and leaves that word
// NUL-terminated in word.  A word is an ASCII letter, then ASCII letters and
// apostrophes, at most WORD_MAX of them, ended by a byte that is none of these
// and no digit.  Dropped are a run of letters and digits from a digit on, with
// the word the digit interrupts; a word grown past WORD_MAX, with the byte
// after its letters even if that is an apostrophe or a digit, so that letters
// behind it start a new word; and a word that the end of the text cuts off.
// False once a read between words or in a word yields no byte; a failed read
// inside a skip ends only the skip.  The caller holds the lock of text, or no
// other thread uses it.
bool next_word(FILE *text, char word[WORD_MAX + 1]);

#endif
