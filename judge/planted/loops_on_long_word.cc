// Breaks: timeout
// check spins for ever on a word of WORD_MAX letters.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // volatile, so that the compiler keeps the loop.
    if (strlen(word) == WORD_MAX)
        for (volatile bool stuck = true; stuck;)
            ;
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
