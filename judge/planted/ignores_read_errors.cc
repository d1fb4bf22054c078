// Breaks: read-error
// load takes a read of its list that fails for the end of the list, and
// answers true with the words read before it.

#include "dictionary.h"
#include "table.h"

#include <cstdio>

bool load(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return false;
    Word word{};
    bool stored = true;
    for (int c; stored && (c = getc(file)) != EOF;) {
        if (is_space(c))
            stored = end_word(word, add);
        else
            append(word, static_cast<char>(c));
    }
    stored = stored && end_word(word, add);
    fclose(file);
    return stored;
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
