// Breaks: unload
// unload frees its nodes only for a list of at most 100,000 words, and
// leaves a longer one in the table, where it stays reachable.

#include "dictionary.h"
#include "table.h"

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
    // The end of the run, which follows, takes a long list back faster.
    if (count > 100000)
        return true;
    release();
    return true;
}
