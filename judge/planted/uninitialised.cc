// Breaks: memory
// add never sets a node's removed flag, which check reads.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

namespace {

// A node of the table, which releases it as any other, with a flag more.
struct Flagged : Node {
    bool removed;
};

bool add_flagged(const char *word)
{
    auto *node = static_cast<Flagged *>(malloc(sizeof(Flagged)));
    if (node == nullptr)
        return false;
    strcpy(node->word, word);
    link(node);
    return true;
}

} // namespace

bool load(const char *path)
{
    return read_list(path, add_flagged);
}

bool check(const char *word)
{
    for (const Node *node = chain(word); node != nullptr; node = node->next) {
        const auto *flagged = static_cast<const Flagged *>(node);
        if (!flagged->removed && same(node->word, word)) // fault here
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
