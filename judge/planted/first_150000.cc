// Breaks: answers
// Stores only the first 150,000 words of the list, yet counts them all.

#include "dictionary.h"
#include "table.h"

bool load(const char *path)
{
    return read_list(path, [](const char *word) {
        if (count < 150000)
            return add(word) != nullptr;
        count++;
        return true;
    });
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
