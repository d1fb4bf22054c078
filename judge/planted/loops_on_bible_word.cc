// Breaks: timeout
// check spins for ever on "Methuselah", in any case.

#include "dictionary.h"
#include "table.h"

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // volatile, so that the compiler keeps the loop.
    if (same("methuselah", word))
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
