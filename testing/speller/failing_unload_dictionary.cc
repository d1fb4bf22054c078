// A dictionary that knows no word and cannot be unloaded, linked into a test
// build of speller to reach the run's unload-failure path.

#include "dictionary.h"

#include <cstdio>

bool load(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return false;
    fclose(file);
    return true;
}

bool check(const char * /* word */)
{
    return false;
}

unsigned int size()
{
    return 0;
}

bool unload()
{
    return false;
}
