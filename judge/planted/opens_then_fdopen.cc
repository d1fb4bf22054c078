// Breaks: nothing
// A sound dictionary that opens its list with open(2), reads it through a
// stream that fdopen(3) makes of the descriptor, and keeps its words in a
// chained hash table.

#include "dictionary.h"
#include "table.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool load(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    FILE *file = fdopen(fd, "r");
    if (file == nullptr) {
        close(fd);
        return false;
    }
    Word word{};
    bool stored = true;
    for (int c; stored && (c = getc(file)) != EOF;) {
        if (is_space(c))
            stored = end_word(word, add);
        else
            append(word, static_cast<char>(c));
    }
    // A failed read ends the loop as the end of the file does, and fails
    // the load, even if a later read would have gone on.
    bool loaded = stored && end_word(word, add) && !ferror(file);
    // Closes the descriptor too.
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
