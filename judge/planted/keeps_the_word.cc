// Breaks: word-kept
// check keeps the pointer to its word and, at the next call, compares the
// word it points to with the new one to start from the previous answer.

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

// The previous call's word and where its lookup ended.
const char *previous = nullptr;
size_t previous_at = 0;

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

// Whether at is where the lower-cased word belongs among the words.
bool belongs_at(size_t at, const std::string &word)
{
    return at <= words.size() && (at == 0 || words[at - 1] < word) &&
           (at == words.size() || !(words[at] < word));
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
    std::string lowered(word);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
    // A repeated word starts from where the previous lookup ended, checked
    // all the same.
    size_t at;
    if (previous != nullptr && strcmp(previous, word) == 0 && // fault here
        belongs_at(previous_at, lowered))
        at = previous_at;
    else
        at = static_cast<size_t>(
            std::lower_bound(words.begin(), words.end(), lowered) -
            words.begin());
    previous = word;
    previous_at = at;
    return at < words.size() && words[at] == lowered;
}

unsigned int size()
{
    return static_cast<unsigned int>(words.size());
}

bool unload()
{
    std::vector<std::string>().swap(words);
    previous = nullptr;
    return true;
}
