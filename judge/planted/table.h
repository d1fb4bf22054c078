// The pieces of a sound dictionary that the planted ones build on: a chained
// hash table of the words with their letters folded, and a reading of the
// list that keeps every rule of dictionary.h.

#ifndef JUDGE_PLANTED_TABLE_H
#define JUDGE_PLANTED_TABLE_H

#include "dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Each dictionary that includes it has a table of its own; the functions
// are inline so that one a dictionary leaves unused is no warning.
namespace {

// Enough buckets that the chains of the large list stay short.
constexpr unsigned int BUCKETS = 1u << 16;

struct Node {
    Node *next;
    char word[WORD_MAX + 1];
};

Node *table[BUCKETS];
unsigned int count;

inline unsigned char fold(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32)
                                      : byte;
}

// FNV-1a over the folded bytes, so that the spellings one lookup may match
// share a bucket.
inline unsigned int bucket(const char *word)
{
    unsigned int hash = 2166136261u;
    for (; *word != '\0'; word++)
        hash = (hash ^ fold(*word)) * 16777619u;
    return hash % BUCKETS;
}

// a equals b, their ASCII letters folded; b is read no further than a
// matches it, so never past its NUL.
inline bool same(const char *a, const char *b)
{
    for (; *a != '\0' && fold(*a) == fold(*b); a++, b++)
        ;
    return fold(*a) == fold(*b);
}

inline bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The chain that holds every stored spelling that word may match.
inline Node *&chain(const char *word)
{
    return table[bucket(word)];
}

// Puts node, its word set, at the head of its chain and counts it.
inline void link(Node *node)
{
    Node *&head = chain(node->word);
    node->next = head;
    head = node;
    count++;
}

// Stores a word of the list, which a NUL in it ends as a C string ends; its
// node, or null when memory runs out.
inline Node *add(const char *word)
{
    auto *node = static_cast<Node *>(malloc(sizeof(Node)));
    if (node == nullptr)
        return nullptr;
    strcpy(node->word, word);
    link(node);
    return node;
}

// The node of a stored word that equals word, letters folded, or null.
inline const Node *find(const char *word)
{
    for (const Node *node = chain(word); node != nullptr; node = node->next) {
        if (same(node->word, word))
            return node;
    }
    return nullptr;
}

inline void release()
{
    for (Node *&head : table) {
        while (head != nullptr) {
            Node *next = head->next;
            free(head);
            head = next;
        }
    }
    count = 0;
}

// The word being read: its bytes up to WORD_MAX, and the length of all of
// them, which alone says whether a text could yield it.
struct Word {
    char bytes[WORD_MAX + 1];
    size_t length;
};

inline void append(Word &word, char c)
{
    // Bytes past WORD_MAX are only counted: the word is skipped.
    if (word.length < WORD_MAX)
        word.bytes[word.length] = c;
    word.length++;
}

// Hands store the word that white space or the end of the list ends, unless
// it is empty or too long; false when store fails.
template <typename Store> bool end_word(Word &word, Store &store)
{
    const size_t length = word.length;
    word.length = 0;
    if (length == 0 || length > WORD_MAX)
        return true;
    word.bytes[length] = '\0';
    return static_cast<bool>(store(word.bytes));
}

// Reads the list at path, handing each word to store, add unless told
// otherwise; false, with all released, when the list cannot be opened, when
// any read of it fails or when store does.
template <typename Store = Node *(*)(const char *)>
bool read_list(const char *path, Store store = add)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return false;
    Word word{};
    bool stored = true;
    for (int c; stored && (c = getc(file)) != EOF;) {
        if (is_space(c))
            stored = end_word(word, store);
        else
            append(word, static_cast<char>(c));
    }
    // A failed read ends the loop as the end of the file does, and fails
    // the load, even if a later read would have gone on.
    bool loaded = stored && end_word(word, store) && !ferror(file);
    fclose(file);
    if (!loaded)
        release();
    return loaded;
}

} // namespace

#endif
