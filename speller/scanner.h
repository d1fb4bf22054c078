// Cuts a text into words by the rules that next_word states.  speller(1)
// states them for users; this header is the contract it follows.

#ifndef SPELLER_SCANNER_H
#define SPELLER_SCANNER_H

#include "dictionary.h"

#include <cstdio>

// Reads text one byte at a time up to the delimiter that ends the next word
// and leaves that word NUL-terminated in word.  A word is an ASCII letter,
// then ASCII letters and apostrophes, at most WORD_MAX of them, ended by a
// byte that is none of these and no digit.  Words that grow past WORD_MAX,
// runs of letters and digits from a digit on, with the word that the digit
// interrupts, and a word that the end of the text cuts off are dropped.  The
// skip of a word grown too long takes the byte after its letters too, even
// an apostrophe or a digit, so that letters right behind that byte start a
// new word.  False once a read between words or in a word yields no byte, at
// the text's end or by a failed read; a failed read inside a skip ends only
// the skip.  Reads text without taking its lock: the caller holds it
// (flockfile), or no other thread uses the stream.
bool next_word(FILE *text, char word[WORD_MAX + 1]);

#endif
