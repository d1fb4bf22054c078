// Breaks: word-kept
// check keeps the pointers of its last 64 words and compares the first
// byte of the word of 64 calls before with the new one, to start from that
// call's answer.

#include "dictionary.h"
#include "table.h"

namespace {

constexpr unsigned int KEPT = 64;

// The words of the last KEPT calls and the nodes their lookups found, the
// oldest at next.
const char *kept[KEPT];
const Node *found_then[KEPT];
unsigned int next;

} // namespace

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // A word that may be the one of KEPT calls before starts from the node
    // that call found, checked all the same.
    const char *then = kept[next];
    const Node *found;
    if (then != nullptr && then[0] == word[0] && // fault here
        found_then[next] != nullptr && same(found_then[next]->word, word))
        found = found_then[next];
    else
        found = find(word);
    kept[next] = word;
    found_then[next] = found;
    next = (next + 1) % KEPT;
    return found != nullptr;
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
