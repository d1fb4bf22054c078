// The dictionary's table and helpers, for its own source, its tests and the
// benchmark of its checks; the program goes through dictionary.h.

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

// Releases every entry of the chain that starts at head, which may be null.
void vacate_list(entry *head);

#endif
