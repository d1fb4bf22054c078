// Breaks: read-past-nul
// check copies WORD_MAX + 1 bytes from its word, however short the word,
// reading the bytes past its NUL.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    char copy[WORD_MAX + 1];
    memcpy(copy, word, sizeof copy); // fault here
    return find(copy) != nullptr;
}

unsigned int size()
{
    return count;
}

bool unload()
{
    release();
    return true;
}
