// A plain statement of what a word list holds by the rules of load
// (dictionary.h), to check the dictionary against: its runs of bytes between
// white space, those of more than WORD_MAX bytes left out.  It is the oracle
// of fuzz/dictionary_fuzz.cc.

#ifndef SPELLER_DICTIONARY_MODEL_H
#define SPELLER_DICTIONARY_MODEL_H

#include "dictionary.h"

#include <cstddef>
#include <string>
#include <vector>

inline std::vector<std::string> model_dictionary(const std::string &bytes)
{
    auto space = [](char c) {
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
               c == ' ';
    };
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= bytes.size(); i++) {
        if (i < bytes.size() && !space(bytes[i])) {
            word += bytes[i];
            continue;
        }
        if (!word.empty() && word.size() <= static_cast<size_t>(WORD_MAX))
            words.push_back(word);
        word.clear();
    }
    return words;
}

#endif
