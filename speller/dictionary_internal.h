// The dictionary's table and its hash, for its own source, its tests, its
// fuzzer and the benchmark of its checks; the program goes through
// dictionary.h.

#ifndef SPELLER_DICTIONARY_INTERNAL_H
#define SPELLER_DICTIONARY_INTERNAL_H

#include "dictionary.h"

constexpr unsigned int BUCKETS = 80000;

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
