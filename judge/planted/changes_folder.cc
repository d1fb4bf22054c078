// Breaks: state
// load moves the process to the root folder once it has read the list.

#include "dictionary.h"
#include "table.h"

#include <unistd.h>

bool load(const char *path)
{
    if (!read_list(path))
        return false;
    // So as to hold no folder busy while the words are in use.
    if (chdir("/") != 0) {
        release();
        return false;
    }
    return true;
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
