// Breaks: memory
// load counts its words by first byte in an array of 128 indexed by that
// byte as a signed char, so a byte of 0x80 or more indexes before it.

#include "dictionary.h"
#include "table.h"

#include <cstring>

namespace {

// For a debugger to read: the words counted by their first byte, taken to
// be ASCII, and by their last; volatile, so that the compiler keeps the
// counts, which nothing here reads.
volatile unsigned int by_first_byte[128];
volatile unsigned int by_last_byte[256];

} // namespace

bool load(const char *path)
{
    return read_list(path, [](const char *word) {
        int first = static_cast<signed char>(word[0]);
        by_first_byte[first] = by_first_byte[first] + 1; // fault here
        auto last = static_cast<unsigned char>(word[strlen(word) - 1]);
        by_last_byte[last] = by_last_byte[last] + 1;
        return add(word);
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
