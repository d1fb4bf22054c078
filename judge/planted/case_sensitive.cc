// Breaks: answers
// check compares the case of letters too.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // The chain is the right one, for it hashes folded letters.
    for (const Node *node = chain(word); node != nullptr; node = node->next) {
        if (strcmp(node->word, word) == 0)
            return true;
    }
    return false;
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
