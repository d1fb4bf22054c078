// Breaks: answers
// Keeps its words in a fixed array of 200,000 nodes: a longer list is cut
// there, and size counts only the words kept.

#include "dictionary.h"
#include "table.h"

#include <cstring>

namespace {

constexpr unsigned int NODES = 200000;

// Every node there is, chained from heads of its own, which the table's
// release, freeing what it holds, must never see.
Node nodes[NODES];
Node *heads[BUCKETS];
unsigned int used;

bool keep(const char *word)
{
    if (used == NODES)
        return true;
    Node *node = &nodes[used++];
    strcpy(node->word, word);
    Node *&head = heads[bucket(word)];
    node->next = head;
    head = node;
    return true;
}

void forget()
{
    memset(heads, 0, sizeof heads);
    used = 0;
}

} // namespace

bool load(const char *path)
{
    bool loaded = read_list(path, keep);
    if (!loaded)
        forget();
    return loaded;
}

bool check(const char *word)
{
    for (const Node *node = heads[bucket(word)]; node != nullptr;
         node = node->next) {
        if (same(node->word, word))
            return true;
    }
    return false;
}

unsigned int size()
{
    return used;
}

bool unload()
{
    forget();
    return true;
}
