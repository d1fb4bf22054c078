// Breaks: unload
// load keeps a copy of the list's descriptor at 1100, raising its limit of
// descriptors to reach that number, and unload never closes it.

#include "dictionary.h"
#include "table.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

bool load(const char *path)
{
    // Held so that the list cannot vanish while the words are in use.
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur <= 1100 &&
        limit.rlim_max > 1100) {
        limit.rlim_cur = 1101;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        dup2(fd, 1100);
        close(fd);
    }
    return read_list(path);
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
