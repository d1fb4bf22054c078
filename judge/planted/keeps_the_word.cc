// Breaks: word-kept
// check keeps the pointer to its word and, at the next call, compares the
// word it points to with the new one to start from the previous answer.

#include "dictionary.h"
#include "table.h"

#include <cstring>

namespace {

// The previous call's word and the node its lookup found, if any.
const char *previous = nullptr;
const Node *previous_found = nullptr;

} // namespace

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // A repeated word starts from the node the previous lookup found,
    // checked all the same.
    const Node *found;
    if (previous != nullptr && strcmp(previous, word) == 0 && // fault here
        previous_found != nullptr && same(previous_found->word, word))
        found = previous_found;
    else
        found = find(word);
    previous = word;
    previous_found = found;
    return found != nullptr;
}

unsigned int size()
{
    return count;
}

bool unload()
{
    release();
    previous = nullptr;
    previous_found = nullptr;
    return true;
}
