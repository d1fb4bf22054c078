// Breaks: word-written
// check lower-cases the caller's word in place, casting away const, and
// puts its letters back before it returns.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    char original[WORD_MAX + 1];
    size_t length = strlen(word);
    memcpy(original, word, length + 1);
    char *letters = const_cast<char *>(word);
    for (size_t i = 0; i < length; i++)
        letters[i] = static_cast<char>(fold(letters[i])); // fault here
    bool known = find(word) != nullptr;
    memcpy(letters, original, length);
    return known;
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
