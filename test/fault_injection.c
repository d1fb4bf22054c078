/*
 * Faults on demand for a program under test, loaded with LD_PRELOAD:
 *   FAULT_MALLOC_AT=N   the Nth call of malloc in the process returns null;
 *   FAULT_READ_PATH=P   the stream that fopen opens on P fails its reads
 *   FAULT_READ_AT=K       from byte offset K on,
 *   FAULT_READ_ONCE=1     or only in the first read there, later ones going on;
 *   FAULT_WRITE_ONCE=1  the first write of standard output fails, and later
 *                       ones go on, as after a transient ENOSPC or EIO;
 *   FAULT_CLOCK=1       getrusage reports a scripted clock instead of the
 *                       real one: its kth call k*k centiseconds of user time
 *                       and 3k milliseconds of system time, so that every
 *                       interval differs and the user microseconds fall as
 *                       a second is passed (from call 9 to call 10).
 * At a normal exit it writes to standard error "fault not reached\n" when a
 * fault was asked for and never happened, so that a sweep knows when to
 * stop; "clock read N times\n" under FAULT_CLOCK; and "descriptor N left
 * open\n" for each descriptor above 2 that the program did not close.
 */

/* The C library's own offset size, so that fopen and fopen64 can each be
   defined under its own name: a program built with 64-bit offsets on a
   32-bit system calls the second. */
#undef _FILE_OFFSET_BITS
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

/* glibc's own allocator, reached without dlsym, which may allocate itself. */
extern void *__libc_malloc(size_t size);

static long malloc_calls;
static long malloc_fail_at = -1; /* -1 until the setting has been read */
static int fault_asked;
static int fault_reached;

static long setting(const char *name)
{
    const char *value = getenv(name);
    return value == NULL ? 0 : strtol(value, NULL, 10);
}

void *malloc(size_t size)
{
    if (malloc_fail_at < 0) {
        malloc_fail_at = setting("FAULT_MALLOC_AT");
        if (malloc_fail_at > 0)
            fault_asked = 1;
    }
    if (++malloc_calls == malloc_fail_at) {
        fault_reached = 1;
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(size);
}

struct cookie {
    int fd;
    off64_t offset;
    off64_t fail_at;
    int once;
    int armed;
};

static ssize_t cookie_read(void *v, char *buffer, size_t size)
{
    struct cookie *c = v;
    if (c->armed && c->offset >= c->fail_at) {
        fault_reached = 1;
        if (c->once)
            c->armed = 0;
        errno = EIO;
        return -1;
    }
    if (c->armed && (off64_t)size > c->fail_at - c->offset)
        size = (size_t)(c->fail_at - c->offset);
    ssize_t n = read(c->fd, buffer, size);
    if (n > 0)
        c->offset += n;
    return n;
}

static int cookie_close(void *v)
{
    struct cookie *c = v;
    int status = close(c->fd);
    free(c);
    return status;
}

typedef FILE *opener(const char *, const char *);

/* The C library's function of that name, looked up once into *real. */
static opener *next_opener(opener **real, const char *name)
{
    if (*real == NULL) {
        void *symbol = dlsym(RTLD_NEXT, name);
        memcpy(real, &symbol, sizeof symbol);
    }
    return *real;
}

static FILE *open_stream(const char *path, const char *mode, opener *real)
{
    const char *target = getenv("FAULT_READ_PATH");
    if (target == NULL || strcmp(path, target) != 0)
        return real(path, mode);
    fault_asked = 1;

    struct cookie *c = malloc(sizeof *c);
    if (c == NULL)
        return NULL;
    c->fd = open(path, O_RDONLY | O_LARGEFILE);
    if (c->fd < 0) {
        free(c);
        return NULL;
    }
    c->offset = 0;
    c->fail_at = setting("FAULT_READ_AT");
    c->once = setting("FAULT_READ_ONCE") != 0;
    c->armed = 1;
    cookie_io_functions_t io = {cookie_read, NULL, NULL, cookie_close};
    FILE *stream = fopencookie(c, mode, io);
    if (stream == NULL) {
        close(c->fd);
        free(c);
    }
    return stream;
}

FILE *fopen(const char *path, const char *mode)
{
    static opener *real;
    return open_stream(path, mode, next_opener(&real, "fopen"));
}

FILE *fopen64(const char *path, const char *mode)
{
    static opener *real;
    return open_stream(path, mode, next_opener(&real, "fopen64"));
}

static ssize_t cookie_write(void *v, const char *buffer, size_t size)
{
    int *failed = v;
    if (!*failed) {
        *failed = 1;
        fault_reached = 1;
        errno = EIO;
        return -1;
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(1, buffer + done, size - done);
        if (n < 0)
            return -1;
        done += (size_t)n;
    }
    return (ssize_t)size;
}

/* The C library's streams write through an internal call that no preloaded
   write replaces, so standard output is swapped for a stream on the same
   descriptor whose writes go through cookie_write. */
static FILE *output_stream;

__attribute__((constructor)) static void arm_output(void)
{
    static int failed;
    if (setting("FAULT_WRITE_ONCE") == 0)
        return;
    fault_asked = 1;
    cookie_io_functions_t io = {NULL, cookie_write, NULL, NULL};
    output_stream = fopencookie(&failed, "w", io);
    if (output_stream != NULL)
        stdout = output_stream;
}

static long clock_reads;
static int clock_scripted = -1; /* -1 until the setting has been read */

int getrusage(__rusage_who_t who, struct rusage *usage)
{
    static int (*real_getrusage)(__rusage_who_t, struct rusage *);
    if (clock_scripted < 0)
        clock_scripted = setting("FAULT_CLOCK") != 0;
    if (!clock_scripted) {
        if (real_getrusage == NULL) {
            void *symbol = dlsym(RTLD_NEXT, "getrusage");
            memcpy(&real_getrusage, &symbol, sizeof symbol);
        }
        return real_getrusage(who, usage);
    }
    long k = ++clock_reads;
    long user_us = k * k * 10000;
    long system_us = k * 3000;
    memset(usage, 0, sizeof *usage);
    usage->ru_utime.tv_sec = user_us / 1000000;
    usage->ru_utime.tv_usec = user_us % 1000000;
    usage->ru_stime.tv_sec = system_us / 1000000;
    usage->ru_stime.tv_usec = system_us % 1000000;
    return 0;
}

/* Writes text and then the decimal n and then tail, without allocating. */
static void say(const char *text, long n, const char *tail)
{
    char digits[24];
    size_t i = sizeof digits;
    do
        digits[--i] = (char)('0' + n % 10);
    while ((n /= 10) > 0 && i > 0);
    (void)!write(2, text, strlen(text));
    (void)!write(2, digits + i, sizeof digits - i);
    (void)!write(2, tail, strlen(tail));
}

__attribute__((destructor)) static void report(void)
{
    static const char message[] = "fault not reached\n";
    /* The exit flushes the streams only after this report: the bytes that
       a program leaves in its buffer go out now, in the same order. */
    if (output_stream != NULL && output_stream == stdout)
        fflush(output_stream);
    if (fault_asked && !fault_reached)
        (void)!write(2, message, sizeof message - 1);
    if (clock_scripted > 0 || setting("FAULT_CLOCK") != 0)
        say("clock read ", clock_reads, " times\n");
    /* The runner closes every descriptor above 2 before the program
       starts, so any open now is the program's own. */
    for (int fd = 3; fd < 1024; fd++)
        if (fcntl(fd, F_GETFD) != -1)
            say("descriptor ", fd, " left open\n");
}
