// Breaks: read-past-nul
// check measures its word two bytes at a step, and so reads the byte after
// the NUL of a word of even length.

#include "dictionary.h"
#include "table.h"

#include <cstring>

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    // volatile, so that the compiler makes both reads it was asked for.
    const volatile char *bytes = word;
    size_t length = 0;
    for (;;) {
        char first = bytes[length], second = bytes[length + 1]; // fault here
        if (first == '\0')
            break;
        if (second == '\0') {
            length++;
            break;
        }
        length += 2;
    }
    char copy[WORD_MAX + 1];
    memcpy(copy, word, length + 1);
    return find(copy) != nullptr;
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
