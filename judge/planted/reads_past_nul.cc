// Breaks: read-past-nul
// check copies WORD_MAX + 1 bytes from its word, however short the word,
// reading the bytes past its NUL.

#include "dictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Every word lower-cased, sorted by its bytes.
std::vector<std::string> words;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Stores a word of the list unless no text can yield it; a NUL byte ends
// what a C string holds of it.
void store(const std::string &word)
{
    if (word.empty() || word.size() > WORD_MAX)
        return;
    std::string kept = word.substr(0, word.find('\0'));
    std::transform(kept.begin(), kept.end(), kept.begin(), lower);
    words.push_back(kept);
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
        std::sort(words.begin(), words.end());
    } catch (const std::bad_alloc &) {
        loaded = false;
    }
    if (ferror(file))
        loaded = false;
    fclose(file);
    return loaded;
}

bool check(const char *word)
{
    char copy[WORD_MAX + 1];
    memcpy(copy, word, sizeof copy); // fault here
    for (char *c = copy; *c != '\0'; c++)
        *c = lower(*c);
    return std::binary_search(words.begin(), words.end(), std::string(copy));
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
