// Breaks: nothing
// A sound dictionary whose load reads the words into an array, sorts it,
// letters folded, in a thread of its own that it joins before it returns,
// and whose check looks them up by binary search.

#include "dictionary.h"
#include "table.h"

#include <algorithm>
#include <string>
#include <thread>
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

void free_all()
{
    std::vector<std::string>().swap(words);
}

} // namespace

bool load(const char *path)
{
    bool loaded = read_list(path, keep);
    if (loaded) {
        try {
            std::thread sorter(
                [] { std::sort(words.begin(), words.end(), before); });
            sorter.join();
        } catch (...) {
            loaded = false;
        }
    }
    if (!loaded)
        free_all();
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
    free_all();
    return true;
}
