// Breaks: ends
// load aborts on a list of more than 1,000 words.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>

bool load(const char *path)
{
    bool loaded = read_list(path);
    // Sized for a short list, and sure to be given one.
    if (count > 1000)
        abort(); // fault here
    return loaded;
}

bool check(const char *word)
{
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
