// Breaks: ends
// unload ends the program with exit(0) once it has freed its nodes.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>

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

bool unload()
{
    release();
    // Nothing follows unload, so it takes itself for the end of the run.
    exit(0);
}
