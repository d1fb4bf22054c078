// Breaks: read-error
// load reads its list with read(2) in chunks and takes a failed read for
// the end of the list, so a list that cannot be read through loads as the
// words read before.

#include "dictionary.h"
#include "table.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads the list of fd chunk by chunk, up to the first failed read.
bool read_words(int fd)
{
    char chunk[8192];
    Word word{};
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return end_word(word, add);
        for (ssize_t i = 0; i < n; i++) {
            if (!is_space(chunk[i]))
                append(word, chunk[i]);
            else if (!end_word(word, add))
                return false;
        }
    }
}

} // namespace

bool load(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool loaded = read_words(fd);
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
