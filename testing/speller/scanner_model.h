// A second, plain statement of the word rules of scanner.h, to check the
// scanner against: the words that a text yields, given as the results of its
// reads in order, each a byte (0 to 255) or FAILED_READ for a read that
// yielded nothing though more bytes may follow.  The end of the list is the
// end of the text.  It is the oracle of fuzz/scanner_fuzz.cc and of the
// read-fault sweeps of speller_fault_test.cc alike.

#ifndef SPELLER_SCANNER_MODEL_H
#define SPELLER_SCANNER_MODEL_H

#include "dictionary.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr int FAILED_READ = -1;

inline std::vector<std::string> model_words(const std::vector<int> &reads)
{
    auto letter = [](int b) {
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    };
    auto digit = [](int b) { return b >= '0' && b <= '9'; };

    enum {
        BETWEEN_OR_IN_WORD,
        LONG_SKIP,
        DIGIT_SKIP
    } state = BETWEEN_OR_IN_WORD;
    std::vector<std::string> words;
    std::string word;
    for (int r : reads) {
        switch (state) {
        case BETWEEN_OR_IN_WORD:
            if (r == FAILED_READ)
                return words; // the scan ends; a word in progress is lost
            if (letter(r) || (r == '\'' && !word.empty())) {
                word += char(r);
                if (word.size() > static_cast<size_t>(WORD_MAX)) {
                    word.clear();
                    state = LONG_SKIP;
                }
            } else if (digit(r)) {
                word.clear();
                state = DIGIT_SKIP;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
            break;
        case LONG_SKIP:
            // Whatever ends the skip, a failed read included, is consumed.
            if (r == FAILED_READ || !letter(r))
                state = BETWEEN_OR_IN_WORD;
            break;
        case DIGIT_SKIP:
            if (r == FAILED_READ || !(letter(r) || digit(r)))
                state = BETWEEN_OR_IN_WORD;
            break;
        }
    }
    return words;
}

// The reads of a text as bytes alone.
inline std::vector<int> reads_of(const std::string &text)
{
    std::vector<int> reads;
    for (char c : text)
        reads.push_back(static_cast<unsigned char>(c));
    return reads;
}

#endif
