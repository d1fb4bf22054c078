/*
 * Faults on demand for a program under test, loaded with LD_PRELOAD:
 *   FAULT_MALLOC_AT=N   the Nth call of malloc in the process returns null;
 *   FAULT_READ_PATH=P   the file opened on P fails its reads, through the
 *                       stream of fopen or through read, pread and readv on
 *                       a descriptor of open or openat and the stream that
 *                       fdopen makes of one (its offsets the file's), or
 *                       standard input's stream when P is "-",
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
 * stop, or instead "read through mmap, out of the faults' reach\n" when
 * the file of P was mapped; "clock read N times\n" under FAULT_CLOCK;
 * "N writes after the failed one\n" under FAULT_WRITE_AT alone, the writes
 * that the program attempted after its first failed one; and
 * "descriptor N left open\n" for each descriptor, whatever its number, that
 * the program opened and did not close.
 * In a sanitized build, once loaded in the program that the faults are
 * for, it takes LD_PRELOAD out of the environment, so that no child of the
 * program inherits it.
 */

/* The C library's own offset size, so that fopen, open, pread, mmap and
   their 64-bit twins can each be defined under its own name: a program
   built with 64-bit offsets on a 32-bit system calls the second. */
#undef _FILE_OFFSET_BITS
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* glibc's own allocator, reached without dlsym, which may allocate itself. */
extern void *__libc_malloc(size_t size);

/* The state of each kind of fault; that of a failing read lives in the
   cookie of its stream or the slot of its descriptor. */
static struct {
    int asked;   /* some FAULT_ setting asks for a fault */
    int reached; /* a fault that was asked for has happened */
    int mapped;  /* the file of FAULT_READ_PATH was mapped, out of reach */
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

/* The C library's functions that those below stand in front of, all looked
   up at the first call of one.  The library's own opens, reads and closes
   call these, so that they are neither failed nor seen twice, as they would
   be through the names, which a sanitizer's interceptors may take first. */
static struct {
    FILE *(*fopen)(const char *, const char *);
    FILE *(*fopen64)(const char *, const char *);
    FILE *(*fdopen)(int, const char *);
    int (*open)(const char *, int, ...);
    int (*open64)(const char *, int, ...);
    int (*openat)(int, const char *, int, ...);
    int (*openat64)(int, const char *, int, ...);
    int (*open_2)(const char *, int);
    int (*open64_2)(const char *, int);
    int (*openat_2)(int, const char *, int);
    int (*openat64_2)(int, const char *, int);
    ssize_t (*read)(int, void *, size_t);
    ssize_t (*read_chk)(int, void *, size_t, size_t);
    ssize_t (*pread)(int, void *, size_t, off_t);
    ssize_t (*pread64)(int, void *, size_t, off64_t);
    ssize_t (*readv)(int, const struct iovec *, int);
    int (*close)(int);
    int (*fileno)(FILE *);
    int (*fileno_unlocked)(FILE *);
    void *(*mmap)(void *, size_t, int, int, int, off_t);
    void *(*mmap64)(void *, size_t, int, int, int, off64_t);
} next;

/* Copied rather than cast, which ISO C forbids from an object pointer to a
   function pointer. */
#define LOOK_UP(field, name)                                                   \
    do {                                                                       \
        void *symbol = dlsym(RTLD_NEXT, name);                                 \
        memcpy(&next.field, &symbol, sizeof symbol);                           \
    } while (0)

static void find_next(void)
{
    static int found;
    if (found)
        return;
    LOOK_UP(fopen, "fopen");
    LOOK_UP(fopen64, "fopen64");
    LOOK_UP(fdopen, "fdopen");
    LOOK_UP(open, "open");
    LOOK_UP(open64, "open64");
    LOOK_UP(openat, "openat");
    LOOK_UP(openat64, "openat64");
    LOOK_UP(open_2, "__open_2");
    LOOK_UP(open64_2, "__open64_2");
    LOOK_UP(openat_2, "__openat_2");
    LOOK_UP(openat64_2, "__openat64_2");
    LOOK_UP(read, "read");
    LOOK_UP(read_chk, "__read_chk");
    LOOK_UP(pread, "pread");
    LOOK_UP(pread64, "pread64");
    LOOK_UP(readv, "readv");
    LOOK_UP(close, "close");
    LOOK_UP(fileno, "fileno");
    LOOK_UP(fileno_unlocked, "fileno_unlocked");
    LOOK_UP(mmap, "mmap");
    LOOK_UP(mmap64, "mmap64");
    found = 1;
}

/* Whether path is FAULT_READ_PATH, in the program that the faults are for. */
static int is_failing_path(const char *path)
{
    const char *target = getenv("FAULT_READ_PATH");
    return path != NULL && target != NULL && strcmp(path, target) == 0 &&
           here();
}

/* How the reads of one opening of FAULT_READ_PATH fail. */
struct failing_reads {
    off64_t fail_at; /* the offset from which reads fail */
    int once;        /* only the first read there fails */
    int armed;       /* reads can still fail */
};

static void arm_reads(struct failing_reads *f)
{
    f->fail_at = setting("FAULT_READ_AT");
    f->once = setting("FAULT_READ_ONCE") != 0;
    f->armed = 1;
}

/* Whether a read of *size bytes from offset at fails, with EIO; when it
   does not, *size is cut so that the read stops short of the failing
   offset, and the next one meets it. */
static int read_fails(struct failing_reads *f, off64_t at, size_t *size)
{
    if (!f->armed)
        return 0;
    if (at >= f->fail_at) {
        faults.reached = 1;
        if (f->once)
            f->armed = 0;
        errno = EIO;
        return 1;
    }
    if ((off64_t)*size > f->fail_at - at)
        *size = (size_t)(f->fail_at - at);
    return 0;
}

/* The descriptors open on FAULT_READ_PATH, of open and its kin or under a
   stream of open_stream, whose reads through read, pread and readv fail as
   a stream's do.  A slot is freed when its descriptor is closed. */
static struct watched {
    int used;
    int fd;
    FILE *stream;   /* this library's stream on fd, of open_stream or
                       fdopen; null while it has none */
    off64_t offset; /* bytes read, for a descriptor with no file offset */
    struct failing_reads reads;
} watched[16];

static struct watched *watched_at(int fd)
{
    for (size_t i = 0; i < sizeof watched / sizeof *watched; i++)
        if (watched[i].used && watched[i].fd == fd)
            return &watched[i];
    return NULL;
}

static void forget(int fd)
{
    struct watched *w = watched_at(fd);
    if (w != NULL)
        w->used = 0;
}

static void watch(int fd, FILE *stream)
{
    faults.asked = 1;
    /* A slot of the same number is stale, its descriptor closed where no
       close of this library saw it. */
    forget(fd);
    for (size_t i = 0; i < sizeof watched / sizeof *watched; i++) {
        struct watched *w = &watched[i];
        if (!w->used) {
            *w = (struct watched){1, fd, stream, 0, {0, 0, 0}};
            arm_reads(&w->reads);
            return;
        }
    }
}

/* The offset of the next read of w: the file's own, or on a pipe the bytes
   read so far. */
static off64_t position(const struct watched *w)
{
    off64_t at = lseek64(w->fd, 0, SEEK_CUR);
    return at < 0 ? w->offset : at;
}

struct cookie {
    int fd;         /* the file, read directly */
    off64_t offset; /* of the next byte to read */
    struct failing_reads reads;
};

static ssize_t cookie_read(void *v, char *buffer, size_t size)
{
    struct cookie *c = v;
    if (read_fails(&c->reads, c->offset, &size))
        return -1;
    ssize_t n = next.read(c->fd, buffer, size);
    if (n > 0)
        c->offset += n;
    return n;
}

static int cookie_close(void *v)
{
    struct cookie *c = v;
    forget(c->fd);
    int status = next.close(c->fd);
    free(c);
    return status;
}

typedef FILE *opener(const char *, const char *);

/* A stream that reads fd through the cookie c, closed by closer; null when
   it cannot be made.  Its reads fail as FAULT_READ_AT and FAULT_READ_ONCE
   say from the start of the file or, on the descriptor that w watches, as
   that descriptor's would from where it stands: after FAULT_READ_ONCE's
   fault on it, they go on. */
static FILE *failing_stream(int fd, const char *mode, struct cookie *c,
                            const struct watched *w,
                            cookie_close_function_t *closer)
{
    find_next(); /* for standard input's, made before any call of fopen */
    c->fd = fd;
    if (w == NULL) {
        c->offset = 0;
        arm_reads(&c->reads);
    } else {
        c->offset = position(w);
        c->reads = w->reads;
    }
    cookie_io_functions_t io = {cookie_read, NULL, NULL, closer};
    return fopencookie(c, mode, io);
}

static FILE *open_stream(const char *path, const char *mode, opener *real)
{
    if (!is_failing_path(path))
        return real(path, mode);
    faults.asked = 1;

    struct cookie *c = malloc(sizeof *c);
    if (c == NULL)
        return NULL;
    int fd = next.open(path, O_RDONLY | O_LARGEFILE);
    if (fd < 0) {
        free(c);
        return NULL;
    }
    FILE *stream = failing_stream(fd, mode, c, NULL, cookie_close);
    if (stream == NULL) {
        next.close(fd);
        free(c);
    } else {
        /* fileno gives fd, so that its reads fail too and a mapping of it
           is seen. */
        watch(fd, stream);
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
    FILE *stream = failing_stream(0, "r", &input, NULL, NULL);
    if (stream != NULL)
        stdin = stream;
}

FILE *fopen(const char *path, const char *mode)
{
    find_next();
    return open_stream(path, mode, next.fopen);
}

FILE *fopen64(const char *path, const char *mode)
{
    find_next();
    return open_stream(path, mode, next.fopen64);
}

/* The C library's stream of fdopen reads its descriptor through an
   internal call that no preloaded read replaces, so on a watched
   descriptor one of open_stream's kind stands in, which closes the
   descriptor as fclose must.  A stream that may write stays the C
   library's: the cookie only reads. */
FILE *fdopen(int fd, const char *mode)
{
    find_next();
    struct watched *w = watched_at(fd);
    if (w == NULL || mode[0] != 'r' || strchr(mode, '+') != NULL)
        return next.fdopen(fd, mode);
    /* The C library's checks of the descriptor, with its errors. */
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return NULL;
    if ((flags & O_ACCMODE) == O_WRONLY) {
        errno = EINVAL;
        return NULL;
    }
    struct cookie *c = malloc(sizeof *c);
    if (c == NULL)
        return NULL;
    FILE *stream = failing_stream(fd, mode, c, w, cookie_close);
    if (stream == NULL)
        free(c);
    else
        w->stream = stream; /* for fileno, as open_stream's */
    return stream;
}

/* fd, just opened on path, watched when path is FAULT_READ_PATH. */
static int opened(const char *path, int fd)
{
    if (fd >= 0 && is_failing_path(path))
        watch(fd, NULL);
    return fd;
}

/* The mode that follows flags among the arguments of an open, when flags
   create a file and so pass one. */
#define MODE_AFTER(flags)                                                      \
    mode_t mode = 0;                                                           \
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {          \
        va_list rest;                                                          \
        va_start(rest, flags);                                                 \
        mode = va_arg(rest, mode_t);                                           \
        va_end(rest);                                                          \
    }

int open(const char *path, int flags, ...)
{
    MODE_AFTER(flags);
    find_next();
    return opened(path, next.open(path, flags, mode));
}

int open64(const char *path, int flags, ...)
{
    MODE_AFTER(flags);
    find_next();
    return opened(path, next.open64(path, flags, mode));
}

int openat(int dir, const char *path, int flags, ...)
{
    MODE_AFTER(flags);
    find_next();
    return opened(path, next.openat(dir, path, flags, mode));
}

int openat64(int dir, const char *path, int flags, ...)
{
    MODE_AFTER(flags);
    find_next();
    return opened(path, next.openat64(dir, path, flags, mode));
}

/* The opens that a fortified build calls when it cannot tell its flags at
   compile time. */
int __open_2(const char *path, int flags)
{
    find_next();
    return opened(path, next.open_2(path, flags));
}

int __open64_2(const char *path, int flags)
{
    find_next();
    return opened(path, next.open64_2(path, flags));
}

int __openat_2(int dir, const char *path, int flags)
{
    find_next();
    return opened(path, next.openat_2(dir, path, flags));
}

int __openat64_2(int dir, const char *path, int flags)
{
    find_next();
    return opened(path, next.openat64_2(dir, path, flags));
}

static ssize_t read_watched(int fd, void *buffer, size_t size)
{
    find_next();
    struct watched *w = watched_at(fd);
    if (w != NULL && read_fails(&w->reads, position(w), &size))
        return -1;
    ssize_t n = next.read(fd, buffer, size);
    if (w != NULL && n > 0)
        w->offset += n;
    return n;
}

ssize_t read(int fd, void *buffer, size_t size)
{
    return read_watched(fd, buffer, size);
}

/* The read of a fortified build, whose check of the buffer stays the C
   library's. */
ssize_t __read_chk(int fd, void *buffer, size_t size, size_t room)
{
    find_next();
    if (size > room)
        return next.read_chk(fd, buffer, size, room);
    return read_watched(fd, buffer, size);
}

ssize_t pread(int fd, void *buffer, size_t size, off_t offset)
{
    find_next();
    struct watched *w = watched_at(fd);
    if (w != NULL && read_fails(&w->reads, offset, &size))
        return -1;
    return next.pread(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void *buffer, size_t size, off64_t offset)
{
    find_next();
    struct watched *w = watched_at(fd);
    if (w != NULL && read_fails(&w->reads, offset, &size))
        return -1;
    return next.pread64(fd, buffer, size, offset);
}

ssize_t readv(int fd, const struct iovec *vector, int count)
{
    find_next();
    struct watched *w = watched_at(fd);
    if (w == NULL || count < 0)
        return next.readv(fd, vector, count);
    size_t total = 0;
    for (int i = 0; i < count; i++)
        total += vector[i].iov_len;
    size_t size = total;
    if (read_fails(&w->reads, position(w), &size))
        return -1;
    ssize_t n;
    if (size < total) {
        /* Cut short at the failing offset: a short read into the first
           buffer with room, as a readv may return. */
        int i = 0;
        while (vector[i].iov_len == 0)
            i++;
        n = next.read(fd, vector[i].iov_base,
                      vector[i].iov_len < size ? vector[i].iov_len : size);
    } else {
        n = next.readv(fd, vector, count);
    }
    if (n > 0)
        w->offset += n;
    return n;
}

int close(int fd)
{
    find_next();
    forget(fd);
    return next.close(fd);
}

/* The descriptor under a stream of open_stream or fdopen, whose own fileno
   would be -1, or -1 for another stream. */
static int watched_stream(FILE *stream)
{
    for (size_t i = 0; i < sizeof watched / sizeof *watched; i++)
        if (watched[i].used && watched[i].stream == stream && stream != NULL)
            return watched[i].fd;
    return -1;
}

int fileno(FILE *stream)
{
    int fd = watched_stream(stream);
    if (fd >= 0)
        return fd;
    find_next();
    return next.fileno(stream);
}

int fileno_unlocked(FILE *stream)
{
    int fd = watched_stream(stream);
    if (fd >= 0)
        return fd;
    find_next();
    return next.fileno_unlocked(stream);
}

/* A mapping of a watched descriptor reads the file through no call that a
   fault could fail: it is noted, for the report to say so. */
static void note_mapping(int flags, int fd)
{
    if ((flags & MAP_ANONYMOUS) == 0 && watched_at(fd) != NULL)
        faults.mapped = 1;
}

void *mmap(void *address, size_t length, int protection, int flags, int fd,
           off_t offset)
{
    find_next();
    note_mapping(flags, fd);
    return next.mmap(address, length, protection, flags, fd, offset);
}

void *mmap64(void *address, size_t length, int protection, int flags, int fd,
             off64_t offset)
{
    find_next();
    note_mapping(flags, fd);
    return next.mmap64(address, length, protection, flags, fd, offset);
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

/* Calls each with the number of every descriptor open now, in ascending
   order, but the one that lists them.  Raw system calls read the list:
   they allocate nothing, which keeps the count of FAULT_MALLOC_AT the
   program's own, and pass by this library's own open and close. */
static void each_descriptor(void (*each)(int))
{
    int list = (int)syscall(SYS_openat, AT_FDCWD, "/proc/self/fd",
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list < 0)
        return;
    _Alignas(struct dirent64) char entries[4096];
    ssize_t got;
    while ((got = getdents64(list, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const struct dirent64 *entry = (const void *)(entries + at);
            at += entry->d_reclen;
            char *end;
            long fd = strtol(entry->d_name, &end, 10);
            if (entry->d_name[0] != '.' && *end == '\0' && fd != list)
                each((int)fd);
        }
    }
    syscall(SYS_close, list);
}

/* The descriptors open when the program started, which are not its own to
   close: a runner may close them all, a shell may not.  When more were
   open than the room holds, every one above the last noted counts as
   inherited too, and goes unreported. */
static struct {
    int fds[1024];
    size_t count;
    int full;
} inherited;

static void inherit(int fd)
{
    if (inherited.count < sizeof inherited.fds / sizeof *inherited.fds)
        inherited.fds[inherited.count++] = fd;
    else
        inherited.full = 1;
}

__attribute__((constructor)) static void note_descriptors(void)
{
    each_descriptor(inherit);
}

static int is_inherited(int fd)
{
    for (size_t i = 0; i < inherited.count; i++)
        if (inherited.fds[i] == fd)
            return 1;
    return inherited.full && fd > inherited.fds[inherited.count - 1];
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

static void say_left_open(int fd)
{
    if (!is_inherited(fd))
        say("descriptor ", fd, " left open\n");
}

__attribute__((destructor)) static void report(void)
{
    static const char message[] = "fault not reached\n";
    static const char mapped[] =
        "read through mmap, out of the faults' reach\n";
    if (!here())
        return;
    /* The exit flushes the streams only after this report: the bytes that
       a program leaves in its buffer go out now, in the same order. */
    if (output.stream != NULL && output.stream == stdout)
        fflush(output.stream);
    if (faults.asked && !faults.reached && faults.mapped)
        (void)!write(2, mapped, sizeof mapped - 1);
    else if (faults.asked && !faults.reached)
        (void)!write(2, message, sizeof message - 1);
    if (clock_state.scripted > 0 || setting("FAULT_CLOCK") != 0)
        say("clock read ", clock_state.reads, " times\n");
    if (output.stream != NULL && output.fail_at >= 0 && !output.once)
        say("", output.attempts, " writes after the failed one\n");
    each_descriptor(say_left_open);
}
