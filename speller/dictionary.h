// The dictionary: the words of one word list, held in memory and looked up
// without regard to the case of ASCII letters.  Call load once, check any
// number of times, size once, then unload; nothing may follow unload.

#ifndef SPELLER_DICTIONARY_H
#define SPELLER_DICTIONARY_H

// The longest word, in bytes, that the dictionary stores and the scanner
// hands over.
constexpr int WORD_MAX = 45;

// Reads every white-space-separated word of the file at path into the table,
// but for those longer than WORD_MAX, which no text can yield and which it
// skips.  False when the file cannot be opened or an entry cannot be
// allocated; a read error ends the list as the end of the file would.
bool load(const char *path);

// True when some loaded word equals word, ASCII case ignored.
bool check(const char *word);

// The number of words that load stored.
unsigned int size();

// Releases every entry; always true.
bool unload();

#endif
