// Breaks: nothing
// A sound dictionary, slow by design, whose check makes the same lookup in
// a chained hash table 100 times and answers the last.

#include "dictionary.h"
#include "table.h"

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // Read anew at each lookup, so that the compiler makes every one.
    const char *volatile again = word;
    bool known = false;
    for (int i = 0; i < 100; i++)
        known = find(again) != nullptr;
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
