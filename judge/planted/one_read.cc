// Breaks: answers
// load reads its list with a single read(2) of the size that fstat gives,
// so a list read from a pipe, whose size is 0, loads empty.

#include "dictionary.h"
#include "table.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the words of the n bytes at bytes; false when memory runs out.
bool take_words(const char *bytes, size_t n)
{
    Word word{};
    for (size_t i = 0; i < n; i++) {
        if (!is_space(bytes[i]))
            append(word, bytes[i]);
        else if (!end_word(word, add))
            return false;
    }
    return end_word(word, add);
}

} // namespace

bool load(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat file;
    bool loaded = false;
    if (fstat(fd, &file) == 0) {
        auto length = static_cast<size_t>(file.st_size);
        // One byte more, so that an empty list is no allocation of 0.
        if (char *bytes = static_cast<char *>(malloc(length + 1))) {
            ssize_t n = read(fd, bytes, length);
            loaded = n >= 0 && take_words(bytes, static_cast<size_t>(n));
            free(bytes);
        }
    }
    close(fd);
    if (!loaded)
        release();
    return loaded;
}

bool check(const char *word)
{
    return find(word) != nullptr;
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
