// Breaks: nothing
// A sound dictionary that maps its list with mmap(2), reading in with
// read(2) only a file that cannot be mapped, such as a pipe, and keeps its
// words as views of those bytes in one array sorted with letters folded.

#include "dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The mapping of the list, or null when the list was read into copy.
void *mapping;
size_t mapped_size;
std::string copy;
std::vector<std::string_view> words;

unsigned char fold(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32)
                                      : byte;
}

// a before b, their ASCII letters folded and their other bytes compared as
// unsigned values.
bool folded_before(std::string_view a, std::string_view b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (fold(a[i]) != fold(b[i]))
            return fold(a[i]) < fold(b[i]);
    return a.size() < b.size();
}

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the whole of a file that cannot be mapped into copy; false at the
// first failed read, whatever would follow it.
bool read_in(int fd)
{
    char chunk[8192];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        copy.append(chunk, size_t(n));
    }
}

// Takes the words of the list's bytes: a word too long for a text to yield
// is skipped, and a NUL ends what a C string holds of one.
void take_words(std::string_view list)
{
    for (size_t i = 0; i < list.size();) {
        if (is_space(list[i])) {
            i++;
            continue;
        }
        const size_t start = i;
        while (i < list.size() && !is_space(list[i]))
            i++;
        if (i - start <= WORD_MAX) {
            std::string_view word = list.substr(start, i - start);
            words.push_back(word.substr(0, word.find('\0')));
        }
    }
    std::sort(words.begin(), words.end(), folded_before);
}

void release()
{
    std::vector<std::string_view>().swap(words);
    std::string().swap(copy);
    if (mapping != nullptr)
        munmap(mapping, mapped_size);
    mapping = nullptr;
}

} // namespace

bool load(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool loaded = false;
    struct stat file;
    try {
        if (fstat(fd, &file) != 0) {
            // Nothing to read it by.
        } else if (!S_ISREG(file.st_mode)) {
            // A directory fails its first read here, as it must.
            loaded = read_in(fd);
            if (loaded)
                take_words(copy);
        } else if (file.st_size == 0) {
            loaded = true; // which mmap would refuse to map
        } else {
            mapped_size = size_t(file.st_size);
            void *bytes =
                mmap(nullptr, mapped_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (bytes != MAP_FAILED) {
                mapping = bytes;
                loaded = true;
                take_words({static_cast<const char *>(bytes), mapped_size});
            }
        }
    } catch (const std::bad_alloc &) {
        loaded = false;
    }
    close(fd);
    if (!loaded)
        release();
    return loaded;
}

bool check(const char *word)
{
    const std::string_view w(word, strlen(word));
    auto first = std::lower_bound(words.begin(), words.end(), w, folded_before);
    return first != words.end() && !folded_before(w, *first);
}

unsigned int size()
{
    return static_cast<unsigned int>(words.size());
}

bool unload()
{
    release();
    return true;
}
