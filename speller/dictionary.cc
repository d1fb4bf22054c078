// The dictionary as a chained hash table with a fixed number of buckets.
//
// Every entry of table[b] holds a word whose hash is b, and a word goes to the
// head of its chain.  Words are kept as the list spells them: only hash and
// check fold the case of ASCII letters.  The table owns every entry, each an
// allocation of its own with the word read straight into it, from load until
// unload frees them all; unload leaves the heads dangling, since nothing may
// follow it.  A failed load leaves what it stored in the table.

#include "dictionary_internal.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

static_assert(sizeof(unsigned int) == 4, "hash relies on 32-bit wrap-around");

entry *table[BUCKETS];
unsigned int dsize;

static void vacate_list(entry *head);
static int fold(unsigned char byte);
static bool read_word(FILE *file, char letters[WORD_MAX + 1]);

bool load(const char *path)
{
    dsize = 0;
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return false;
    // Locked once for the whole list rather than by every read.
    flockfile(file);
    for (;;) {
        entry *e = static_cast<entry *>(malloc(sizeof *e));
        if (e == nullptr) {
            funlockfile(file);
            fclose(file);
            return false;
        }
        if (!read_word(file, e->letters)) {
            free(e); // the spare entry of the last pass
            // A list cut short by a failed read is no list: the words it
            // lost would pass for misspelled.
            bool whole = ferror_unlocked(file) == 0;
            funlockfile(file);
            fclose(file);
            return whole;
        }
        unsigned int b = hash(e->letters);
        e->link = table[b];
        table[b] = e;
        dsize++;
    }
}

bool check(const char *word)
{
    for (const entry *e = table[hash(word)]; e != nullptr; e = e->link)
        if (strcasecmp(e->letters, word) == 0)
            return true;
    return false;
}

unsigned int size()
{
    return dsize;
}

bool unload()
{
    // The entries lie over the heap in the order of the file, so the head of
    // the chain AHEAD buckets on is fetched early: the allocator's size field
    // before it, which free reads, and its link.  That field lies outside the
    // entry, so its address is formed as an integer.
    constexpr unsigned int AHEAD = 64;
    for (unsigned int b = 0; b < BUCKETS; b++) {
        if (b + AHEAD < BUCKETS && table[b + AHEAD] != nullptr) {
            const entry *e = table[b + AHEAD];
            uintptr_t header = reinterpret_cast<uintptr_t>(e) - sizeof(size_t);
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            __builtin_prefetch(reinterpret_cast<const void *>(header));
            __builtin_prefetch(&e->link);
        }
        vacate_list(table[b]);
    }
    return true;
}

unsigned int hash(const char *word)
{
    unsigned int h = 5381;
    for (const char *p = word; *p != '\0'; p++)
        h = h * 33 +
            static_cast<unsigned int>(fold(static_cast<unsigned char>(*p)));
    return h % BUCKETS;
}

// Releases every entry of the chain that starts at head, which may be null.
static void vacate_list(entry *head)
{
    while (head != nullptr) {
        entry *next = head->link;
        free(head);
        head = next;
    }
}

// Folds byte as tolower of the "C" locale folds it read as a signed char,
// 0xFF to -1, but without handing tolower that negative value.
static int fold(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return byte - 'A' + 'a';
    if (byte == 0xFF)
        return -1;
    return byte;
}

// Reads the next word of file into letters, passing over those that load
// skips; false when none is left.  An over-long word is skipped whole, since
// its first WORD_MAX bytes stored would pass as a word of the list.
static bool read_word(FILE *file, char letters[WORD_MAX + 1])
{
    for (;;) {
        // A failed read ends the list for good, even if a later read would
        // succeed, and even in the middle of a skip.
        if (ferror_unlocked(file))
            return false;
        // Only a word that fills all WORD_MAX places, and may go on, puts
        // its NUL over this mark.
        letters[WORD_MAX] = 'x';
        if (fscanf(file, WORD_FORMAT, letters) != 1)
            return false;
        if (letters[WORD_MAX] != '\0')
            return true;
        int next = getc(file);
        if (next == EOF || isspace(next))
            return true;
        // The rest of the word, up to white space but not past it.
        if (fscanf(file, "%*[^\t\n\v\f\r ]") == EOF)
            return false;
    }
}
