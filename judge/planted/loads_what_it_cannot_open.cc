// Breaks: load-answer
// load takes a list that it cannot open for an empty one, and answers true.

#include "dictionary.h"
#include "table.h"

#include <cstdio>

bool load(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return true;
    Word word{};
    bool stored = true;
    for (int c; stored && (c = getc(file)) != EOF;) {
        if (is_space(c))
            stored = end_word(word, add);
        else
            append(word, static_cast<char>(c));
    }
    bool loaded = stored && end_word(word, add) && !ferror(file);
    fclose(file);
    if (!loaded)
        release();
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
