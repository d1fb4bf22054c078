// Breaks: leaves
// load writes load.log where it runs and leaves a child asleep 600 s.

#include "dictionary.h"
#include "table.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool load(const char *path)
{
    if (FILE *log = fopen("load.log", "w")) {
        fprintf(log, "loading %s\n", path);
        fclose(log);
    }
    if (fork() == 0) {
        // The child holds none of the run's streams, so that a reader of
        // its output sees it end; the child is only left behind.
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO)
            close(null);
        sleep(600);
        _exit(0);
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

bool unload()
{
    release();
    return true;
}
