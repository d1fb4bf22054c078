// Breaks: prints
// load writes a line to stderr.

#include "dictionary.h"
#include "table.h"

#include <cstdio>

bool load(const char *path)
{
    fprintf(stderr, "loading %s\n", path);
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
    return true;
}
