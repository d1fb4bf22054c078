// Records a sanitizer's and valgrind's reports for the judge's tests.
#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <cstring>

namespace {
char *copy;
}

bool load(const char *path)
{
    copy = static_cast<char *>(malloc(4));
    memcpy(copy, "cat", 4);
    return read_list(path);
}

bool check(const char *word)
{
    // Reads a byte past the block of 4.
    volatile char past = copy[strlen(word) + 4];
    (void)past;
    return find(word) != nullptr;
}

unsigned int size()
{
    return count;
}

bool unload()
{
    release();
    copy = nullptr; // the block lost
    return true;
}
