// A dictionary of another design, an example for one's own (MAINTAINING.md,
// A dictionary of one's own): every word in one sorted array, looked up by
// binary search.
//
// The array is sorted by the words' bytes with ASCII letters folded to
// lower case, so that the words one lookup may match lie side by side.  It
// is written in plain C++ with the standard library, exceptions included,
// as add_speller in speller/CMakeLists.txt allows a source of one's own.

#include "dictionary.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words;

unsigned char fold(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32)
                                      : byte;
}

// a before b, their ASCII letters folded and their other bytes compared as
// unsigned values.
bool folded_before(const char *a, const char *b)
{
    for (; *a != '\0' && fold(*a) == fold(*b); a++, b++)
        ;
    return fold(*a) < fold(*b);
}

bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Stores a word of the list unless it is too long for a text to yield; a
// NUL byte ends what a C string holds of it.
void store(const std::string &word)
{
    if (!word.empty() && word.size() <= WORD_MAX)
        words.push_back(word.substr(0, word.find('\0')));
}

} // namespace

bool load(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return false;
    bool loaded = true;
    try {
        std::string word;
        for (int c; (c = getc(file)) != EOF;) {
            if (is_space(c)) {
                store(word);
                word.clear();
            } else {
                word.push_back(static_cast<char>(c));
            }
        }
        store(word);
        std::sort(words.begin(), words.end(),
                  [](const std::string &a, const std::string &b) {
                      return folded_before(a.c_str(), b.c_str());
                  });
    } catch (const std::bad_alloc &) {
        loaded = false;
    }
    // A failed read ends the loop as the end of the file does, and fails
    // the load, even if a later read would have gone on.
    if (ferror(file))
        loaded = false;
    fclose(file);
    return loaded;
}

bool check(const char *word)
{
    auto first = std::lower_bound(words.begin(), words.end(), word,
                                  [](const std::string &entry, const char *w) {
                                      return folded_before(entry.c_str(), w);
                                  });
    return first != words.end() && !folded_before(word, first->c_str());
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
