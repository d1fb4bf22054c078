// Breaks: memory
// unload frees the last node that load added twice.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>

namespace {

// The node that load added last, which release frees too.
Node *last;

} // namespace

bool load(const char *path)
{
    return read_list(path, [](const char *word) {
        last = add(word);
        return last != nullptr;
    });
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
    free(last); // fault here
    last = nullptr;
    return true;
}
