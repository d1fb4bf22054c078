// Fuzzes the word scanner: every word handed over must obey the word rule,
// and the list must equal that of the plain model of the rules.  The first
// two bytes choose a read that fails, once or for good, so the skips meet
// failures too.

#include "scanner.h"
#include "scanner_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <vector>

namespace {

struct source {
    const uint8_t *data;
    size_t size;
    size_t offset;
    size_t fail_at; // SIZE_MAX for no failure
    bool once;
};

ssize_t read_source(void *cookie, char *buffer, size_t size)
{
    source *s = static_cast<source *>(cookie);
    if (s->offset == s->fail_at) {
        if (s->once)
            s->fail_at = SIZE_MAX;
        return -1;
    }
    size_t end =
        s->fail_at > s->offset && s->fail_at < s->size ? s->fail_at : s->size;
    size_t n = end - s->offset < size ? end - s->offset : size;
    memcpy(buffer, s->data + s->offset, n);
    s->offset += n;
    return ssize_t(n);
}

bool obeys_rule(const char *word)
{
    size_t length = strlen(word);
    if (length < 1 || length > static_cast<size_t>(WORD_MAX))
        return false;
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (!letter(word[0]))
        return false;
    for (size_t i = 1; i < length; i++)
        if (!letter(word[i]) && word[i] != '\'')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // Control byte: the top bit asks for a failure, the next one makes it
    // happen once; the second byte and the low bits place it.
    bool fail = data[0] & 0x80;
    bool once = data[0] & 0x40;
    size_t fail_at = (size_t(data[0] & 0x3F) << 8) | data[1];
    data += 2;
    size -= 2;
    source s{data, size, 0, fail && fail_at <= size ? fail_at : SIZE_MAX, once};

    std::vector<int> reads;
    for (size_t i = 0; i < size; i++) {
        if (i == s.fail_at)
            reads.push_back(FAILED_READ);
        reads.push_back(data[i]);
    }
    if (s.fail_at == size)
        reads.push_back(FAILED_READ);
    if (!once && s.fail_at != SIZE_MAX)
        reads.resize(s.fail_at + 1); // every later read fails too
    const std::vector<std::string> expected = model_words(reads);

    cookie_io_functions_t io = {read_source, nullptr, nullptr, nullptr};
    FILE *text = fopencookie(&s, "r", io);
    if (text == nullptr)
        return 0;
    std::vector<std::string> words;
    char word[WORD_MAX + 1];
    while (next_word(text, word)) {
        if (!obeys_rule(word))
            abort();
        words.push_back(word);
    }
    // A failed read must show in the stream, even one that happened once.
    bool failed = ferror(text);
    fclose(text);
    if (words != expected)
        abort();
    if (fail && fail_at <= size && !failed)
        abort();
    return 0;
}
