// Breaks: nothing
// A sound dictionary, slow by design, that keeps its words in one array
// sorted from last to first, letters folded, making room for each word by
// shifting all that follow its place, and looks them up by binary search.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each word in a node of its own; a shift moves the pointers.
struct Entry {
    char *word;
};

Entry *words;
unsigned int stored;
unsigned int room;

// a against b, their ASCII letters folded and their other bytes compared
// as unsigned values: negative, zero or positive.
int compare(const char *a, const char *b)
{
    for (;; a++, b++) {
        int x = fold(*a), y = fold(*b);
        if (x != y || x == 0)
            return x - y;
    }
}

// The first place, from the front, that holds a word before word.
unsigned int place(const char *word)
{
    unsigned int low = 0, high = stored;
    while (low < high) {
        unsigned int middle = low + (high - low) / 2;
        if (compare(words[middle].word, word) >= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The order runs from last to first, so that a sorted list, as the shipped
// one is, puts each word at the front and shifts the whole array.
bool insert(const char *word)
{
    if (stored == room) {
        unsigned int more = room == 0 ? 1024 : room * 2;
        auto *grown =
            static_cast<Entry *>(realloc(words, more * sizeof *words));
        if (grown == nullptr)
            return false;
        words = grown;
        room = more;
    }
    unsigned int at = place(word);
    char *copy = static_cast<char *>(malloc(strlen(word) + 1));
    if (copy == nullptr)
        return false;
    strcpy(copy, word);
    memmove(words + at + 1, words + at, (stored - at) * sizeof *words);
    words[at].word = copy;
    stored++;
    return true;
}

void free_all()
{
    for (unsigned int i = 0; i < stored; i++)
        free(words[i].word);
    free(words);
    words = nullptr;
    stored = room = 0;
}

} // namespace

bool load(const char *path)
{
    bool loaded = read_list(path, insert);
    if (!loaded)
        free_all();
    return loaded;
}

bool check(const char *word)
{
    unsigned int at = place(word);
    return at > 0 && compare(words[at - 1].word, word) == 0;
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
