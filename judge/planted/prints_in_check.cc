// Breaks: prints
// check writes a line to standard output for each word.

#include "dictionary.h"
#include "table.h"

#include <cstdio>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    printf("checking\n");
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
