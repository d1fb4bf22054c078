// A floor for speller's load: every word of the list read with the same
// formatted input into an entry of the dictionary's kind, an allocation of
// its own, linked into one list, and left to the exit; no hash, no table, no
// release.
//   floor_load DICTIONARY

#include "dictionary_internal.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    FILE *file = fopen(argv[1], "r");
    if (file == nullptr)
        return 1;
    entry *head = nullptr;
    long words = 0;
    for (;;) {
        entry *e = static_cast<entry *>(malloc(sizeof *e));
        if (e == nullptr)
            return 1;
        if (fscanf(file, WORD_FORMAT, e->letters) != 1) {
            free(e);
            break;
        }
        e->link = head;
        head = e;
        words++;
    }
    fclose(file);
    printf("%ld %s\n", words, head != nullptr ? head->letters : "");
    return 0;
}
