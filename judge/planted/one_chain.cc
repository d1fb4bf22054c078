// Breaks: nothing
// A sound dictionary, slow by design, that keeps every word in one linked
// list and searches it from the front.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

namespace {

Node *words;
unsigned int stored;

Node *push(const char *word)
{
    auto *node = static_cast<Node *>(malloc(sizeof(Node)));
    if (node == nullptr)
        return nullptr;
    strcpy(node->word, word);
    node->next = words;
    words = node;
    stored++;
    return node;
}

void free_all()
{
    while (words != nullptr) {
        Node *next = words->next;
        free(words);
        words = next;
    }
    stored = 0;
}

} // namespace

bool load(const char *path)
{
    bool loaded = read_list(path, push);
    if (!loaded)
        free_all();
    return loaded;
}

bool check(const char *word)
{
    for (const Node *node = words; node != nullptr; node = node->next) {
        if (same(node->word, word))
            return true;
    }
    return false;
}

unsigned int size()
{
    return stored;
}

bool unload()
{
    free_all();
    return true;
}
