// Breaks: size
// size is one short when the list's last two words are the same word.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    char previous[WORD_MAX + 1] = "";
    bool repeated = false;
    bool loaded = read_list(path, [&](const char *word) {
        if (add(word) == nullptr)
            return false;
        repeated = count > 1 && strcmp(word, previous) == 0;
        strcpy(previous, word);
        return true;
    });
    if (loaded && repeated)
        count--;
    return loaded;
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
    return true;
}
