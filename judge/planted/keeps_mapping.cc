// Breaks: unload
// load reads its list through a buffer of 1 MiB that it maps with mmap(2),
// which unload never unmaps.

#include "dictionary.h"
#include "table.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t BUFFER = 1 << 20;

// Reads the list of fd through buffer; false at the first failed read,
// whatever would follow it.
bool read_words(int fd, char *buffer)
{
    Word word{};
    for (;;) {
        ssize_t n = read(fd, buffer, BUFFER);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return end_word(word, add);
        for (ssize_t i = 0; i < n; i++) {
            if (!is_space(buffer[i]))
                append(word, buffer[i]);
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
    // Its pages taken at once, so that no read waits on them.
    void *buffer = mmap(nullptr, BUFFER, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    bool loaded =
        buffer != MAP_FAILED && read_words(fd, static_cast<char *>(buffer));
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

bool unload() // fault here
{
    release();
    return true;
}
