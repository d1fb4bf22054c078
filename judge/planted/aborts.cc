// Breaks: ends
// check aborts on a word with an apostrophe.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    if (strchr(word, '\'') != nullptr)
        abort(); // fault here
    return find(word) != nullptr;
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
