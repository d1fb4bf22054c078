// Fuzzes get_int's reading of an answer: the verdict on the first line must
// match a plain statement of the rule, and the reading must stop right after
// that line.

#include "vorel_internal.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The verdict on line, which holds no line feed; at_end tells whether the
// input ended after it.
answer model(std::string line, bool at_end, long long *value)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t i = line.find_first_not_of(" \t");
    size_t j = line.find_last_not_of(" \t");
    std::string core = i == std::string::npos ? "" : line.substr(i, j - i + 1);
    bool negative = false;
    if (!core.empty() && (core[0] == '+' || core[0] == '-')) {
        negative = core[0] == '-';
        core.erase(0, 1);
    }
    bool ok = !core.empty() &&
              core.find_first_not_of("0123456789") == std::string::npos;
    if (ok) {
        size_t first = core.find_first_not_of('0');
        std::string digits =
            first == std::string::npos ? "0" : core.substr(first);
        ok = digits.size() <= 10;
        if (ok) {
            long long v = std::stoll(digits);
            *value = negative ? -v : v;
            ok = *value >= INT_MIN && *value <= INT_MAX;
        }
    }
    if (ok)
        return ANSWER_NUMBER;
    return at_end ? ANSWER_END : ANSWER_REFUSED;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t newline = input.find('\n');
    answer expected;
    long long expected_value = 0;
    long consumed;
    if (newline == std::string::npos) {
        expected = model(input, true, &expected_value);
        consumed = long(size);
    } else {
        expected = model(input.substr(0, newline), false, &expected_value);
        consumed = long(newline + 1);
    }

    FILE *in = fmemopen(input.data(), size, "r");
    if (in == nullptr)
        abort();
    int value = 0;
    answer got = read_answer(in, &value);
    if (got != expected || (got == ANSWER_NUMBER && value != expected_value))
        abort();
    if (ftell(in) != consumed)
        abort();
    fclose(in);
    return 0;
}
