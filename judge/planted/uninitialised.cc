// Breaks: memory
// add never sets a node's removed flag, which check reads.

#include "dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Enough buckets that the chains of the large list stay short.
constexpr unsigned int BUCKETS = 1u << 16;

struct Node {
    Node *next;
    bool removed;
    char word[WORD_MAX + 1];
};

Node *table[BUCKETS];
unsigned int count;

unsigned char fold(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32)
                                      : byte;
}

// FNV-1a over the folded bytes, so that the spellings one lookup may match
// share a bucket.
unsigned int bucket(const char *word)
{
    unsigned int hash = 2166136261u;
    for (; *word != '\0'; word++)
        hash = (hash ^ fold(*word)) * 16777619u;
    return hash % BUCKETS;
}

// a equals b, their ASCII letters folded; b is read no further than a
// matches it, so never past its NUL.
bool same(const char *a, const char *b)
{
    for (; *a != '\0' && fold(*a) == fold(*b); a++, b++)
        ;
    return fold(*a) == fold(*b);
}

bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void release()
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

// Stores a word of the list, which a NUL in it ends as a C string ends;
// false when memory runs out.
bool add(const char *word)
{
    auto *node = static_cast<Node *>(malloc(sizeof(Node)));
    if (node == nullptr)
        return false;
    strcpy(node->word, word);
    unsigned int b = bucket(node->word);
    node->next = table[b];
    table[b] = node;
    count++;
    return true;
}

} // namespace

bool load(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return false;
    char word[WORD_MAX + 1];
    size_t length = 0;
    bool loaded = true;
    for (int c = getc(file);; c = getc(file)) {
        if (c != EOF && !is_space(c)) {
            // Bytes past WORD_MAX are only counted: the word is skipped.
            if (length < WORD_MAX)
                word[length] = static_cast<char>(c);
            length++;
            continue;
        }
        if (length > 0 && length <= WORD_MAX) {
            word[length] = '\0';
            if (!add(word)) {
                loaded = false;
                break;
            }
        }
        length = 0;
        if (c == EOF)
            break;
    }
    // A failed read ends the loop as the end of the file does, and fails
    // the load, even if a later read would have gone on.
    if (ferror(file))
        loaded = false;
    fclose(file);
    if (!loaded)
        release();
    return loaded;
}

bool check(const char *word)
{
    for (const Node *node = table[bucket(word)]; node != nullptr;
         node = node->next) {
        if (!node->removed && same(node->word, word)) // fault here
            return true;
    }
    return false;
}

unsigned int size()
{
    return count;
}

bool unload()
{
    release();
    return true;
}
