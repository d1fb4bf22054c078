// Tests of the word scanner on texts held in memory: the words it hands
// over, and that it reads no byte beyond the one that ends a word.

#include "scanner.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The words next_word hands over from text, until it returns false.
std::vector<std::string> words_of(const std::string &text)
{
    std::string buffer = text + '\0'; // fmemopen needs a buffer of one byte
    FILE *stream = fmemopen(buffer.data(), text.size(), "r");
    if (stream == nullptr) {
        ADD_FAILURE() << "fmemopen failed";
        return {};
    }
    std::vector<std::string> words;
    char word[WORD_MAX + 1];
    while (next_word(stream, word))
        words.emplace_back(word);
    fclose(stream);
    return words;
}

TEST(ScannerTest, Words)
{
    const std::string l44(44, 'x'), l45(45, 'x'), l46(46, 'x');
    struct {
        const char *name;
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"empty text", "", {}},
        {"leading apostrophe ignored",
         "'tis the season\n",
         {"tis", "the", "season"}},
        {"trailing apostrophe kept", "rock 'n' roll\n", {"rock", "n'", "roll"}},
        {"inner apostrophes and case kept",
         "don't dogs' O'Neil it's''\n",
         {"don't", "dogs'", "O'Neil", "it's''"}},
        {"lone apostrophes", "'' ' '\n", {}},
        {"hyphen delimits", "well-known\n", {"well", "known"}},
        {"NUL delimits", std::string("ab\0cd\n", 6), {"ab", "cd"}},
        {"CR LF line ends", "one\r\ntwo\r\n", {"one", "two"}},
        {"45 letters", l45 + "\n", {l45}},
        {"46 letters", l46 + "\n", {}},
        {"44 letters and 's", l44 + "'s\n", {}},
        {"44 letters and an apostrophe", l44 + "'\n", {l44 + "'"}},
        {"long skip discards the apostrophe", l46 + "'s\n", {"s"}},
        {"long skip discards a digit", l46 + "1abc def\n", {"abc", "def"}},
        {"long skip then a number", l46 + "12ab cd\n", {"cd"}},
        {"long skip over a thousand letters",
         std::string(1000, 'y') + " ok\n",
         {"ok"}},
        {"digit gives up the word", "abcde1abc def\n", {"def"}},
        {"digit inside a word", "abc1def\n", {}},
        {"digit inside a word at the end", "abc1def", {}},
        {"digit after or before a letter", "x2\n2x\n", {}},
        {"ordinal", "2nd place\n", {"place"}},
        {"digit skip discards the apostrophe", "ab1'cd\n", {"cd"}},
        {"apostrophe then digit", "a'1 b\n", {"b"}},
        {"last word without a line end dropped", "the end", {"the"}},
        {"one word without a line end", "word", {}},
        {"end during a long skip", "ok " + std::string(50, 'z'), {"ok"}},
        {"end during a digit skip", "ok 12ab", {"ok"}},
        {"Latin-1 letter", "caf\xe9\n", {"caf"}},
        {"UTF-8 letter", "caf\xc3\xa9s\n", {"caf", "s"}},
        {"Latin-1 inside a word", "na\xefve\n", {"na", "ve"}},
        {"typographic apostrophe", "don\xe2\x80\x99t\n", {"don", "t"}},
        {"high bytes delimit",
         "a\x80"
         "b\xff"
         "c\x7f"
         "d\n",
         {"a", "b", "c", "d"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(words_of(c.text), c.words) << c.name;
}

// A word is handed over as soon as the byte that ends it is read, so the
// run can act on it before the text is read further.
TEST(ScannerTest, StopsAtTheDelimiter)
{
    std::string text = "ab, cd1e fg  ";
    FILE *stream = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(stream, nullptr);
    char word[WORD_MAX + 1];
    struct {
        const char *word;
        long offset;
    } expected[] = {{"ab", 3}, {"fg", 12}};
    for (const auto &e : expected) {
        ASSERT_TRUE(next_word(stream, word)) << e.word;
        EXPECT_STREQ(word, e.word);
        EXPECT_EQ(ftell(stream), e.offset) << e.word;
    }
    EXPECT_FALSE(next_word(stream, word));
    fclose(stream);
}

} // namespace
