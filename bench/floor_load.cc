// The least that loading a word list must cost: every word read with the
// same formatted input into an entry of its own from malloc.  Built twice:
// floor_load, which links every entry into one list and exits, and
// floor_load_release, which locks the stream once, links each entry into
// its bucket of 80000 by the same hash, and releases them bucket by bucket,
// as the load and unload of speller must.
//   floor_load DICTIONARY

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef RELEASE
#define RELEASE 0
#endif

struct entry {
    char letters[46];
    entry *link;
};

constexpr unsigned int BUCKETS = RELEASE ? 80000 : 1;
static entry *table[BUCKETS];

static unsigned int bucket(const char *word)
{
    if (!RELEASE)
        return 0;
    unsigned int h = 5381;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(word);
         *p != '\0'; p++)
        h = h * 33 + (*p >= 'A' && *p <= 'Z' ? *p + 32u : *p);
    return h % BUCKETS;
}

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    FILE *file = fopen(argv[1], "r");
    if (file == nullptr)
        return 1;
    if (RELEASE)
        flockfile(file);
    long words = 0;
    for (;;) {
        entry *e = static_cast<entry *>(malloc(sizeof *e));
        if (e == nullptr)
            return 1;
        if (fscanf(file, "%45s", e->letters) != 1) {
            free(e);
            break;
        }
        unsigned int b = bucket(e->letters);
        e->link = table[b];
        table[b] = e;
        words++;
    }
    if (RELEASE)
        funlockfile(file);
    fclose(file);
    printf("%ld %s\n", words, table[0] != nullptr ? table[0]->letters : "");
    if (RELEASE) {
        // With the same look-ahead as speller's unload: the size field of
        // each entry some buckets ahead, and its link.
        constexpr unsigned int AHEAD = 64;
        for (unsigned int b = 0; b < BUCKETS; b++) {
            if (b + AHEAD < BUCKETS && table[b + AHEAD] != nullptr) {
                const entry *e = table[b + AHEAD];
                uintptr_t header =
                    reinterpret_cast<uintptr_t>(e) - sizeof(size_t);
                __builtin_prefetch(reinterpret_cast<const void *>(header));
                __builtin_prefetch(&e->link);
            }
            for (entry *e = table[b]; e != nullptr;) {
                entry *next = e->link;
                free(e);
                e = next;
            }
        }
    }
    return 0;
}
