// Breaks: build
// A sound dictionary that also defines main, which the run defines too.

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

bool unload()
{
    release();
    return true;
}

int main()
{
    return 0;
}
