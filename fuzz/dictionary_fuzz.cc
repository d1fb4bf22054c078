// Fuzzes the dictionary loader with the bytes of a word list: load must
// succeed, count exactly the white-space-separated words of at most
// WORD_MAX bytes, find each of them whatever the case of its letters, and
// release everything.

#include "dictionary_internal.h"
#include "dictionary_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::string recase(const std::string &word, int mode)
{
    std::string out = word;
    for (size_t i = 0; i < out.size(); i++) {
        char c = out[i];
        bool upper = mode == 0 || (mode == 2 && i % 2 == 0);
        if (upper && c >= 'a' && c <= 'z')
            out[i] = char(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            out[i] = char(c - 'A' + 'a');
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int fd = memfd_create("dictionary", 0);
    if (fd < 0 || write(fd, data, size) != ssize_t(size))
        abort();
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    if (!load(path.c_str()))
        abort();
    close(fd);
    std::vector<std::string> words = model_dictionary(
        std::string(reinterpret_cast<const char *>(data), size));
    if (::size() != words.size())
        abort();
    // A NUL ends a stored word as a C string, so it is looked up as one.
    for (const std::string &word : words)
        for (int mode = 0; mode < 3; mode++)
            if (!check(recase(word, mode).c_str()))
                abort();
    if (!unload())
        abort();
    // unload leaves the heads dangling; the next input needs an empty table.
    memset(table, 0, sizeof table);
    return 0;
}
