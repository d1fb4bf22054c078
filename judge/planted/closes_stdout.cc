// Breaks: state
// unload closes standard output once it has freed its nodes.

#include "dictionary.h"
#include "table.h"

#include <unistd.h>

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
    // Taken, wrongly, for one more thing that load opened.
    close(STDOUT_FILENO);
    return true;
}
