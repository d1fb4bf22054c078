/*
 * Faults on demand for a program under test, loaded with LD_PRELOAD:
 *   FAULT_MALLOC_AT=N   the Nth call of malloc in the process returns null;
 *   FAULT_READ_PATH=P   the stream that fopen opens on P, or standard input
 *                       when P is "-", fails its reads
 *   FAULT_READ_AT=K       from byte offset K on,
 *   FAULT_READ_ONCE=1     or only in the first read there, later ones going on;
 *   FAULT_WRITE_ONCE=1  the first write of standard output fails, and later
 *                       ones go on, as after a transient ENOSPC or EIO;
 *   FAULT_WRITE_AT=K    standard output is unbuffered, so that each output
 *                       call is a write of its own, and each write that
 *                       would reach past its byte offset K fails, as on a
 *                       device that fills up there, or with
 *                       FAULT_WRITE_ONCE=1 only the first such write;
 *   FAULT_ONLY_IN=NAME  faults and reports happen only in the program of that
 *                       file name, not in one that runs on the way to it,
 *                       such as valgrind's launcher;
 *   FAULT_CLOCK=1       getrusage reports a scripted clock instead of the
 *                       real one: its kth call k*k centiseconds of user time
 *                       and 3k milliseconds of system time, so that every
 *                       interval differs and the user microseconds fall as
 *                       a second is passed (from call 9 to call 10).
 * At a normal exit it writes to standard error "fault not reached\n" when a
 * fault was asked for and never happened, so that a sweep knows when to
 * stop; "clock read N times\n" under FAULT_CLOCK; "N writes after the
 * failed one\n" under FAULT_WRITE_AT alone, the writes that the program
 * attempted after its first failed one; and "descriptor N left open\n" for
 * each descriptor from 3 to 1023 that the program opened and did not close.
 * In a sanitized build, once loaded in the program that the faults are
 * for, it takes LD_PRELOAD out of the environment, so that no child of the
 * program inherits it.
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

/* The state of each kind of fault; that of a failing read lives in the
   cookie of its stream. */
static struct {
    int asked;   /* some FAULT_ setting asks for a fault */
    int reached; /* a fault that was asked for has happened */
} faults;

static struct {
    long calls;   /* calls of malloc so far */
    long fail_at; /* the call that returns null, 0 for none, -1 unread */
} allocation = {0, -1};

static struct {
    FILE *stream;  /* what stands in for stdout, null when nothing does */
    long fail_at;  /* under FAULT_WRITE_AT, K; -1 without it */
    int once;      /* under FAULT_WRITE_ONCE: only one write fails */
    long written;  /* bytes written so far */
    int failed;    /* a write has failed */
    long attempts; /* writes attempted after the first failed one */
} output;

static struct {
    int scripted; /* 1 under FAULT_CLOCK, 0 without, -1 unread */
    long reads;   /* calls of getrusage so far, when scripted */
} clock_state = {-1, 0};

static long setting(const char *name)
{
    const char *value = getenv(name);
    return value == NULL ? 0 : strtol(value, NULL, 10);
}

/* Whether this is the program that the faults are for (FAULT_ONLY_IN).  The
   C library names the program only once it has started: until then, no
   fault. */
static int here(void)
{
    static int known = -1;
    if (known < 0) {
        const char *only = getenv("FAULT_ONLY_IN");
        if (only == NULL)
            known = 1;
        else if (program_invocation_short_name != NULL)
            known = strcmp(program_invocation_short_name, only) == 0;
        else
            return 0;
    }
    return known;
}

void *malloc(size_t size)
{
    if (allocation.fail_at < 0) {
        allocation.fail_at = setting("FAULT_MALLOC_AT");
        if (allocation.fail_at > 0)
            faults.asked = 1;
    }
    if (++allocation.calls == allocation.fail_at && here()) {
        faults.reached = 1;
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(size);
}

struct cookie {
    int fd;          /* the file, read directly */
    off64_t offset;  /* of the next byte to read */
    off64_t fail_at; /* the offset from which reads fail */
    int once;        /* only the first read there fails */
    int armed;       /* reads can still fail */
};

static ssize_t cookie_read(void *v, char *buffer, size_t size)
{
    struct cookie *c = v;
    if (c->armed && c->offset >= c->fail_at) {
        faults.reached = 1;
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

/* A stream that reads fd through the cookie c, failing as FAULT_READ_AT and
   FAULT_READ_ONCE say, closed by closer; null when it cannot be made. */
static FILE *failing_stream(int fd, const char *mode, struct cookie *c,
                            cookie_close_function_t *closer)
{
    c->fd = fd;
    c->offset = 0;
    c->fail_at = setting("FAULT_READ_AT");
    c->once = setting("FAULT_READ_ONCE") != 0;
    c->armed = 1;
    cookie_io_functions_t io = {cookie_read, NULL, NULL, closer};
    return fopencookie(c, mode, io);
}

static FILE *open_stream(const char *path, const char *mode, opener *real)
{
    const char *target = getenv("FAULT_READ_PATH");
    if (target == NULL || strcmp(path, target) != 0 || !here())
        return real(path, mode);
    faults.asked = 1;

    struct cookie *c = malloc(sizeof *c);
    if (c == NULL)
        return NULL;
    int fd = open(path, O_RDONLY | O_LARGEFILE);
    if (fd < 0) {
        free(c);
        return NULL;
    }
    FILE *stream = failing_stream(fd, mode, c, cookie_close);
    if (stream == NULL) {
        close(fd);
        free(c);
    }
    return stream;
}

/* Standard input is swapped for a stream on the same descriptor whose
   reads fail, as standard output is below for its writes.  It is never
   closed, so its cookie is static, which a leak checker does not report,
   and the stream has no close. */
__attribute__((constructor)) static void arm_input(void)
{
    static struct cookie input;
    const char *target = getenv("FAULT_READ_PATH");
    if (target == NULL || strcmp(target, "-") != 0 || !here())
        return;
    faults.asked = 1;
    FILE *stream = failing_stream(0, "r", &input, NULL);
    if (stream != NULL)
        stdin = stream;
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

/* A failed write returns 0, as fopencookie asks: a negative count would
   have the C library write the same bytes a second time. */
static ssize_t cookie_write(void *unused, const char *buffer, size_t size)
{
    (void)unused;
    if (output.failed)
        output.attempts++;
    int fails = output.written + (long)size > output.fail_at &&
                !(output.once && output.failed);
    if (fails) {
        output.failed = 1;
        faults.reached = 1;
        errno = output.once ? EIO : ENOSPC;
        return 0;
    }
    output.written += (long)size;
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(1, buffer + done, size - done);
        if (n < 0)
            return (ssize_t)done;
        done += (size_t)n;
    }
    return (ssize_t)size;
}

/* The C library's streams write through an internal call that no preloaded
   write replaces, so standard output is swapped for a stream on the same
   descriptor whose writes go through cookie_write. */
__attribute__((constructor)) static void arm_output(void)
{
    int at = getenv("FAULT_WRITE_AT") != NULL;
    if ((!at && setting("FAULT_WRITE_ONCE") == 0) || !here())
        return;
    faults.asked = 1;
    output.once = setting("FAULT_WRITE_ONCE") != 0;
    output.fail_at = at ? setting("FAULT_WRITE_AT") : -1;
    cookie_io_functions_t io = {NULL, cookie_write, NULL, NULL};
    output.stream = fopencookie(NULL, "w", io);
    if (output.stream == NULL)
        return;
    if (at)
        setvbuf(output.stream, NULL, _IONBF, 0);
    stdout = output.stream;
}

int getrusage(__rusage_who_t who, struct rusage *usage)
{
    static int (*real_getrusage)(__rusage_who_t, struct rusage *);
    if (clock_state.scripted < 0)
        clock_state.scripted = setting("FAULT_CLOCK") != 0 && here();
    if (!clock_state.scripted) {
        if (real_getrusage == NULL) {
            void *symbol = dlsym(RTLD_NEXT, "getrusage");
            memcpy(&real_getrusage, &symbol, sizeof symbol);
        }
        return real_getrusage(who, usage);
    }
    long k = ++clock_state.reads;
    long user_us = k * k * 10000;
    long system_us = k * 3000;
    memset(usage, 0, sizeof *usage);
    usage->ru_utime.tv_sec = user_us / 1000000;
    usage->ru_utime.tv_usec = user_us % 1000000;
    usage->ru_stime.tv_sec = system_us / 1000000;
    usage->ru_stime.tv_usec = system_us % 1000000;
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED 1
#endif
#endif

#ifdef SANITIZED
/* In a sanitized build the children of the program run without the
   library: a sanitizer's symbolizer, which is not instrumented as the
   library is, cannot load it and leaves the report without symbols.  An
   instrumented library loads into instrumented programs alone, so no
   launcher on the way to the program, as valgrind's is in a plain build,
   can lose it here.  unsetenv allocates nothing, which keeps the count of
   FAULT_MALLOC_AT the program's own. */
__attribute__((constructor)) static void leave_environment(void)
{
    if (here())
        unsetenv("LD_PRELOAD");
}
#endif

/* The descriptors from 3 to 1023 open when the program started, which are
   not its own to close: a runner may close them all, a shell may not. */
static unsigned char inherited[1024];

__attribute__((constructor)) static void note_descriptors(void)
{
    for (int fd = 3; fd < 1024; fd++)
        inherited[fd] = fcntl(fd, F_GETFD) != -1;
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
    if (!here())
        return;
    /* The exit flushes the streams only after this report: the bytes that
       a program leaves in its buffer go out now, in the same order. */
    if (output.stream != NULL && output.stream == stdout)
        fflush(output.stream);
    if (faults.asked && !faults.reached)
        (void)!write(2, message, sizeof message - 1);
    if (clock_state.scripted > 0 || setting("FAULT_CLOCK") != 0)
        say("clock read ", clock_state.reads, " times\n");
    if (output.stream != NULL && output.fail_at >= 0 && !output.once)
        say("", output.attempts, " writes after the failed one\n");
    for (int fd = 3; fd < 1024; fd++)
        if (!inherited[fd] && fcntl(fd, F_GETFD) != -1)
            say("descriptor ", fd, " left open\n");
}
