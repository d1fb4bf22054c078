// check in isolation, over every word of the Bible with the large
// dictionary loaded; load against its floor; and the lengths of the chains.

#include "dictionary_internal.h"
#include "scanner.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads the whole text into memory before any timing, so that the benchmark's loop pays for
// lookups and not for reading or scanning. Each word is copied out, since next_word refills the
// same buffer.
std::vector<std::array<char, WORD_MAX + 1>> text_words()
{
    std::vector<std::array<char, WORD_MAX + 1>> words;
    FILE *text = fopen(TEXT, "r");
    if (text == nullptr)
        abort();
    std::array<char, WORD_MAX + 1> word;
    while (next_word(text, word.data()))
        words.push_back(word);
    fclose(text);
    return words;
}

// Unload frees the entries but leaves the heads in table pointing at them. Load links each new
// entry to the old head of its bucket, so without the clearing the next load would build chains
// that run into freed memory.
void release()
{
    unload();
    memset(table, 0, sizeof table);
}

void BM_check(benchmark::State &state)
{
    // Static, since the library may call this function several times while it settles on an
    // iteration count; the text is read only the first time.
    static const auto words = text_words();
    if (!load(DICTIONARY))
        abort();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(check(words[i].data()));
        // One iteration is one lookup, whatever the size of the text; after the last word the
        // index starts over.
        if (++i == words.size())
            i = 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    release();
}
BENCHMARK(BM_check);

void BM_load(benchmark::State &state)
{
    for (auto _ : state) {
        if (!load(DICTIONARY))
            abort();
        // The release is not timed, but it must come before the next pass, which needs an empty
        // table.
        state.PauseTiming();
        release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_load)->Unit(benchmark::kMillisecond);

void BM_unload(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!load(DICTIONARY))
            abort();
        state.ResumeTiming();
        unload();
        state.PauseTiming();
        // Clearing the heads is no part of unload, so it stays outside the timed stretch.
        memset(table, 0, sizeof table);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_unload)->Unit(benchmark::kMillisecond);

struct floor_entry {
    char letters[WORD_MAX + 1];
    floor_entry *link;
};

// What load cannot do without: the same formatted input, one malloc a word.
void BM_floor_load(benchmark::State &state)
{
    for (auto _ : state) {
        FILE *file = fopen(DICTIONARY, "r");
        floor_entry *head = nullptr;
        for (;;) {
            // Allocated before the read so that the word lands straight in its entry; the last one
            // finds no word and is freed.
            auto *e = static_cast<floor_entry *>(malloc(sizeof(floor_entry)));
            if (fscanf(file, "%45s", e->letters) != 1) {
                free(e);
                break;
            }
            e->link = head;
            head = e;
        }
        fclose(file);
        state.PauseTiming();
        while (head != nullptr) {
            floor_entry *next = head->link;
            free(head);
            head = next;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_floor_load)->Unit(benchmark::kMillisecond);

void print_chains()
{
    if (!load(DICTIONARY))
        abort();
    unsigned int used = 0, longest = 0;
    unsigned int lengths[8] = {};
    for (unsigned int b = 0; b < BUCKETS; b++) {
        unsigned int n = 0;
        for (const entry *e = table[b]; e != nullptr; e = e->link)
            n++;
        used += n > 0;
        longest = n > longest ? n : longest;
        // The last slot gathers every chain of seven or more: a chain of 9 counts in lengths[7],
        // printed as "7+".
        lengths[n < 7 ? n : 7]++;
    }
    printf("chains: %u words in %u buckets, %u empty; longest %u, "
           "mean over non-empty %.2f\n",
           dsize, BUCKETS, BUCKETS - used, longest, double(dsize) / used);
    printf("chain lengths:");
    for (int n = 0; n < 8; n++)
        printf(" %d%s:%u", n, n == 7 ? "+" : "", lengths[n]);
    printf("\n");
    release();
}

} // namespace

int main(int argc, char **argv)
{
    // Runs before the benchmarks and ends with release, so they start from an empty table.
    print_chains();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
