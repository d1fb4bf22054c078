// The dictionary's table, its hash and the format it reads a word with.

#ifndef SPELLER_DICTIONARY_INTERNAL_H
#define SPELLER_DICTIONARY_INTERNAL_H

#include "dictionary.h"

constexpr unsigned int BUCKETS = 80000;

// A word of the list for fscanf; the assertion keeps its width at WORD_MAX.
#define WORD_FORMAT "%45s"
static_assert(WORD_MAX == 45, "WORD_FORMAT's width is WORD_MAX");

struct entry {
    char letters[WORD_MAX + 1]; // the word as the file spells it, then NUL
    entry *link;                // next entry of the same bucket
};

extern entry *table[BUCKETS];
extern unsigned int dsize;

// The bucket of word: djb2 over its bytes with ASCII letters folded to lower
// case, so words that differ only in that case share a bucket.
unsigned int hash(const char *word);

#endif
