// Breaks: answers
// Compares words no further than their first WORD_MAX - 1 bytes, so two
// words of WORD_MAX bytes that differ in the last alone are the same.

#include "dictionary.h"
#include "table.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words;

// a before b, their ASCII letters folded and their other bytes compared as
// unsigned values, up to the byte before the last a word may have.
bool before(const std::string &a, const std::string &b)
{
    const char *x = a.c_str(), *y = b.c_str();
    for (int i = 0; i < WORD_MAX - 1; i++, x++, y++) {
        if (fold(*x) != fold(*y))
            return fold(*x) < fold(*y);
        if (*x == '\0')
            return false;
    }
    return false;
}

// An exception would leave the list open, so none leaves the store.
bool keep(const char *word)
{
    try {
        words.emplace_back(word);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool load(const char *path)
{
    bool loaded = read_list(path, keep);
    if (loaded)
        std::sort(words.begin(), words.end(), before);
    else
        std::vector<std::string>().swap(words);
    return loaded;
}

bool check(const char *word)
{
    const std::string w(word);
    auto first = std::lower_bound(words.begin(), words.end(), w, before);
    return first != words.end() && !before(w, *first);
}

unsigned int size()
{
    return static_cast<unsigned int>(words.size());
}

bool unload()
{
    std::vector<std::string>().swap(words);
    return true;
}
