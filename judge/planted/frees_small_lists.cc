// Breaks: unload
// unload frees its nodes only for a list of at most 1,000 words.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    return find(word) != nullptr;
}

unsigned int size()
{
    return count;
}

bool unload() // fault here
{
    if (count > 1000) {
        memset(table, 0, sizeof table);
        count = 0;
        return true;
    }
    release();
    return true;
}
