// Tests of the dictionary table: bucket indices, the reading of word lists,
// case-insensitive lookups, the order of chains and their release.

#include "dictionary_internal.h"
#include "scratch_folder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DictionaryTest : public ScratchFolderTest {
  protected:
    void TearDown() override
    {
        release();
        ScratchFolderTest::TearDown();
    }

    // Loads a word list with the given bytes.
    bool load_bytes(const std::string &bytes)
    {
        return load(write("words", bytes).c_str());
    }

    // unload, then the heads set back to null so that the next test starts
    // from the empty table that load expects.
    bool release()
    {
        bool released = unload();
        memset(table, 0, sizeof table);
        dsize = 0;
        return released;
    }
};

std::vector<std::string> chain_of(const char *word)
{
    std::vector<std::string> words;
    for (const entry *e = table[hash(word)]; e != nullptr; e = e->link)
        words.push_back(e->letters);
    return words;
}

TEST(HashTest, BucketIndices)
{
    struct {
        const char *word;
        unsigned int bucket;
    } cases[] = {
        {"a", 17670},
        {"A", 17670}, // case folds before hashing
        {"cat", 48125},
        {"Cat", 48125},
        {"don't", 54529},
        {"DON'T", 54529},
        {"", 5381},
        {"dictionary", 2555}, // 32-bit wrap; 64 bits would give 5883
        {"\xff", 17572},      // 0xFF folds to -1
        {"\xfe", 17827},      // other high bytes keep their value
        // The first and the last bucket, which testing/speller/edge_buckets
        // fills.
        {"akuz", 0},
        {"haaq", 0},
        {"affinity", BUCKETS - 1},
        {"butterflied", BUCKETS - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hash(c.word), c.bucket) << "word \"" << c.word << "\"";
}

TEST_F(DictionaryTest, ReadsWordLists)
{
    const std::string w45(45, 'q');
    const std::string w46(46, 'q');
    struct {
        const char *name;
        std::string bytes;
        unsigned int size;
        std::vector<std::string> found;
        std::vector<std::string> missing;
    } cases[] = {
        {"empty file", "", 0, {}, {"a"}},
        {"white space of all six kinds only", "\t\n\v\f\r \n", 0, {}, {"a"}},
        {"each white-space byte separates",
         "a\tb\nc\vd\fe\rf g",
         7,
         {"a", "b", "c", "d", "e", "f", "g"},
         {}},
        {"CR LF line ends and blank lines",
         "cat\r\n\r\n\r\ndog\r\n",
         2,
         {"cat", "dog"},
         {"cat\r"}},
        {"several words on one line, leading and trailing space",
         "  one two\t\tthree  ",
         3,
         {"one", "two", "three"},
         {}},
        {"duplicates are counted", "moon\nmoon\nMoon\n", 3, {"moon"}, {}},
        {"case is ignored", "Zebra\n", 1, {"zebra", "ZEBRA", "zEbRa"}, {}},
        {"punctuation stays part of the word", "cat,\n", 1, {"cat,"}, {"cat"}},
        {"high bytes are not folded", "caf\xc9\n", 1, {"caf\xc9"}, {"caf\xe9"}},
        {"near miss by one letter",
         "house\n",
         1,
         {"house"},
         {"hause", "hous", "houses"}},
        {"longest word, without a final newline", w45, 1, {w45}, {}},
        {"over-long word skipped whole",
         "one\n" + w46 + "\ntwo\n",
         2,
         {"one", "two"},
         {w45, w46, "q"}},
        {"over-long word at the end of the file",
         "one " + w46,
         1,
         {"one"},
         {w45, "q"}},
        {"over-long word whose 45th byte is NUL",
         std::string(44, 'n') + std::string(1, '\0') + "n one\n",
         1,
         {"one"},
         {std::string(44, 'n')}},
        {"word with a NUL inside",
         std::string("ab\0cd ef", 8),
         2,
         {"ab", "ef"},
         {"abcd"}},
        {"over-long word of 10,000 bytes between two",
         "one\t" + std::string(10000, 'x') + "\ttwo",
         2,
         {"one", "two"},
         {std::string(45, 'x')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load_bytes(c.bytes));
        EXPECT_EQ(size(), c.size);
        for (const std::string &word : c.found)
            EXPECT_TRUE(check(word.c_str())) << "should find " << word;
        for (const std::string &word : c.missing)
            EXPECT_FALSE(check(word.c_str())) << "should miss " << word;
        EXPECT_TRUE(release());
    }
}

TEST_F(DictionaryTest, StoresWordsAsSpelledNewestFirst)
{
    ASSERT_TRUE(load_bytes("cat\r\nZebra\r\nCat\r\n"));
    EXPECT_EQ(chain_of("cat"), (std::vector<std::string>{"Cat", "cat"}));
    EXPECT_EQ(chain_of("zebra"), (std::vector<std::string>{"Zebra"}));
    EXPECT_TRUE(check("CAT"));
}

// load counts from zero, whatever count an earlier load left behind.
TEST_F(DictionaryTest, MissingFileFailsWithNothingLoaded)
{
    dsize = 7;
    EXPECT_FALSE(load((dir_ + "/absent").c_str()));
    EXPECT_EQ(size(), 0u);
}

// A directory opens, and its first read fails.
TEST_F(DictionaryTest, DirectoryFailsToLoad)
{
    EXPECT_FALSE(load(dir_.c_str()));
    EXPECT_EQ(size(), 0u);
}

TEST_F(DictionaryTest, UnloadOfEmptyTable)
{
    EXPECT_TRUE(release());
}

TEST_F(DictionaryTest, MillionEntriesInOneChain)
{
    std::string bytes;
    for (int i = 0; i < 1000000; i++)
        bytes += "word\n";
    ASSERT_TRUE(load_bytes(bytes));
    EXPECT_EQ(size(), 1000000u);
    EXPECT_EQ(chain_of("word").size(), 1000000u);
    EXPECT_TRUE(check("WORD"));
    EXPECT_FALSE(check("ward"));
    EXPECT_TRUE(release()); // a recursive release would overflow the stack
}

} // namespace
