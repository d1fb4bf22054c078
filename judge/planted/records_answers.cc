// Breaks: memory
// check records each answer in an array of 2,000,000, indexed by the count
// of its calls without a bound, so a text of more words writes past it.

#include "dictionary.h"
#include "table.h"

namespace {

unsigned long calls;
// For a debugger to read; volatile, so that the compiler keeps the record,
// which nothing here reads.
volatile bool answers[2000000];

} // namespace

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    bool known = find(word) != nullptr;
    answers[calls++] = known; // fault here
    return known;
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
