// Breaks: nothing
// A sound dictionary that reads its list with open(2) and read(2) in chunks
// and keeps its words in a chained hash table.

#include "dictionary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Enough buckets that the chains of the large list stay short.
constexpr unsigned int BUCKETS = 1u << 16;

struct Node {
    Node *next;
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

// a equals b, ASCII letters folded; b is read no further than a matches
// it, so never past its NUL.
bool same(const char *a, const char *b)
{
    for (; *a != '\0' && fold(*a) == fold(*b); a++, b++)
        ;
    return fold(*a) == fold(*b);
}

bool is_space(char c)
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

// The word being read, carried from one chunk into the next: its bytes up
// to WORD_MAX, and the length of all of them.
struct Word {
    char bytes[WORD_MAX + 1];
    size_t length;
};

void append(Word &word, char c)
{
    // Bytes past WORD_MAX are only counted: the word is skipped.
    if (word.length < WORD_MAX)
        word.bytes[word.length] = c;
    word.length++;
}

// Stores the word that white space or the end of the list ends, unless it
// is too long; false when memory runs out.
bool end(Word &word)
{
    const size_t length = word.length;
    word.length = 0;
    if (length == 0 || length > WORD_MAX)
        return true;
    word.bytes[length] = '\0';
    return add(word.bytes);
}

// Reads the list of fd chunk by chunk; false at the first failed read,
// whatever would follow it.
bool read_words(int fd)
{
    char chunk[8192];
    Word word{};
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return end(word);
        for (ssize_t i = 0; i < n; i++) {
            if (!is_space(chunk[i]))
                append(word, chunk[i]);
            else if (!end(word))
                return false;
        }
    }
}

} // namespace

bool load(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool loaded = read_words(fd);
    close(fd);
    if (!loaded)
        release();
    return loaded;
}

bool check(const char *word)
{
    for (const Node *node = table[bucket(word)]; node != nullptr;
         node = node->next) {
        if (same(node->word, word))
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
