// Breaks: size
// size counts the words in an unsigned short, so it answers their number
// modulo 65,536.

#include "dictionary.h"
#include "table.h"

namespace {

unsigned short words;

} // namespace

bool load(const char *path)
{
    return read_list(path, [](const char *word) {
        if (add(word) == nullptr)
            return false;
        words++;
        return true;
    });
}

bool check(const char *word)
{
    return find(word) != nullptr;
}

unsigned int size()
{
    return words;
}

bool unload()
{
    release();
    return true;
}
