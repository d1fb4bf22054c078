// Breaks: nothing
// A sound dictionary, slow by design, that keeps its words in 256 linked
// lists, one for each first byte with letters folded, each searched from
// the front.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

namespace {

Node *chains[256];
unsigned int stored;

// The list that holds every stored spelling that word may match.
Node *&first_chain(const char *word)
{
    return chains[fold(word[0])];
}

Node *push(const char *word)
{
    auto *node = static_cast<Node *>(malloc(sizeof(Node)));
    if (node == nullptr)
        return nullptr;
    strcpy(node->word, word);
    Node *&head = first_chain(word);
    node->next = head;
    head = node;
    stored++;
    return node;
}

void free_all()
{
    for (Node *&head : chains) {
        while (head != nullptr) {
            Node *next = head->next;
            free(head);
            head = next;
        }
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
    for (const Node *node = first_chain(word); node != nullptr;
         node = node->next) {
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
