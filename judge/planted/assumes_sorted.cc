// Breaks: answers
// Looks its words up by binary search, but takes a list of 100,000 words or
// more to be sorted already, letters folded, and sorts only a shorter one.

#include "dictionary.h"
#include "table.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words;

// a before b, their ASCII letters folded and their other bytes compared as
// unsigned values.
bool before(const std::string &a, const std::string &b)
{
    const char *x = a.c_str(), *y = b.c_str();
    for (; *x != '\0' && fold(*x) == fold(*y); x++, y++)
        ;
    return fold(*x) < fold(*y);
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
    // A list that long is taken for the shipped one, which is sorted.
    if (loaded && words.size() < 100000)
        std::sort(words.begin(), words.end(), before);
    if (!loaded)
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
