// Two parts of a run of speller over the Bible, each measured alone, in
// process: every check of its words against the large list, and the
// printing of the words that the list lacks, also without the read of the
// output's error flag that follows each, to show what that read costs.
// One iteration is one Bible's worth of each.

#include "dictionary_internal.h"
#include "scanner.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using word = std::array<char, WORD_MAX + 1>;

// The words of the Bible as the scanner hands them over.
std::vector<word> text_words()
{
    std::vector<word> words;
    FILE *text = fopen(TEXT, "r");
    if (text == nullptr)
        abort();
    word w;
    while (next_word(text, w.data()))
        words.push_back(w);
    fclose(text);
    return words;
}

void BM_checks(benchmark::State &state)
{
    const std::vector<word> words = text_words();
    if (!load(DICTIONARY))
        abort();
    for (auto _ : state)
        for (const word &w : words)
            benchmark::DoNotOptimize(check(w.data()));
    state.counters["words"] = double(words.size());
    unload();
    memset(table, 0, sizeof table);
}
BENCHMARK(BM_checks)->Unit(benchmark::kMillisecond);

// As the run prints them: one printf a word, to a stream locked once, and
// its error flag read after each when read_flag; a template argument, so
// that the loop without the read tests nothing in its place.
template <bool read_flag> void print_misspelled(benchmark::State &state)
{
    std::vector<word> misspelled;
    if (!load(DICTIONARY))
        abort();
    for (const word &w : text_words())
        if (!check(w.data()))
            misspelled.push_back(w);
    unload();
    memset(table, 0, sizeof table);
    FILE *out = fopen("/dev/null", "w");
    if (out == nullptr)
        abort();
    flockfile(out);
    for (auto _ : state) {
        for (const word &w : misspelled) {
            fprintf(out, "%s\n", w.data());
            if (read_flag && ferror_unlocked(out) != 0)
                abort();
        }
        fflush(out);
    }
    funlockfile(out);
    fclose(out);
    state.counters["words"] = double(misspelled.size());
}

void BM_printing(benchmark::State &state)
{
    print_misspelled<true>(state);
}
BENCHMARK(BM_printing)->Unit(benchmark::kMillisecond);

void BM_printing_flag_unread(benchmark::State &state)
{
    print_misspelled<false>(state);
}
BENCHMARK(BM_printing_flag_unread)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
