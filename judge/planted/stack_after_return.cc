// Breaks: memory
// check looks up its word with letters folded as a helper answers it, a
// view of the helper's own stack, read after the helper returned.

#include "dictionary.h"
#include "table.h"

#include <string_view>

namespace {

// Out of line, so that its frame is its own and ends when it returns.
[[gnu::noinline]] std::string_view folded(const char *word)
{
    char letters[WORD_MAX + 1];
    // Written through a volatile, so that the compiler keeps the stores,
    // which it may drop from a frame that ends.
    volatile char *out = letters;
    size_t length = 0;
    for (; word[length] != '\0'; length++)
        out[length] = static_cast<char>(fold(word[length]));
    out[length] = '\0';
    return {letters, length};
}

} // namespace

bool load(const char *path)
{
    return read_list(path);
}

bool check(const char *word)
{
    return find(folded(word).data()) != nullptr; // fault here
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
