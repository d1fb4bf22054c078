// Breaks: memory
// add never sets a node's count of lookups, which check counts on and
// reads to decide whether to move the node to the front of its chain.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

namespace {

// A node of the table, which releases it as any other, with a count more.
struct Counted : Node {
    unsigned int found;
};

bool add_counted(const char *word)
{
    auto *node = static_cast<Counted *>(malloc(sizeof(Counted)));
    if (node == nullptr)
        return false;
    strcpy(node->word, word);
    link(node);
    return true;
}

} // namespace

bool load(const char *path)
{
    return read_list(path, add_counted);
}

bool check(const char *word)
{
    Node *&head = chain(word);
    for (Node **at = &head; *at != nullptr; at = &(*at)->next) {
        Node *node = *at;
        if (!same(node->word, word))
            continue;
        // A word found often is moved to the front, where the next lookup
        // of it ends sooner; either way the answer is the same.
        if (++static_cast<Counted *>(node)->found > 100) { // fault here
            *at = node->next;
            node->next = head;
            head = node;
        }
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
