// guarded_check LIST TEXT: a run of a dictionary over a text, as speller's,
// with each word handed to check in guarded pages, so that a check that
// writes its word, reads past it or keeps it faults at that very access.
// Around the four operations it keeps a watch of each call for the judge,
// times the calls, measures how far the checks raised the peak of memory,
// and names what they changed of the process that the run relies on and
// what unload left behind.

#include "dictionary.h"
#include "harness_messages.h"
#include "scanner.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio_ext.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pages for as many calls as this, each page shut after its call.  A call
// takes a slot drawn among those that none of the last RECENT calls took,
// so that a pointer kept from a call faults whenever it is read in the next
// RECENT calls, and after them in all but about one call in RING - RECENT,
// at whatever distance: slots taken in turn would leave unseen a pointer
// kept for just their period.
constexpr size_t RING = 128;
constexpr size_t RECENT = 64;
constexpr size_t OPEN_SLOTS = RING - RECENT;
// Each call's pages: a guard, the word's own page and a guard.
constexpr size_t SLOT_PAGES = 3;
constexpr size_t NO_SLOT = RING;
// The draw's seed, fixed so that runs repeat; xorshift's must not be zero.
constexpr uint64_t SEED = 0x9e3779b97f4a7c15;

// The words of each report, by its name in the table, which is a name
// declared and so cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define REPORT_WORDS(name, rule, words) constexpr const char *name = (words);
HARNESS_REPORTS(REPORT_WORDS)
#undef REPORT_WORDS
constexpr const char *PREFIX = HARNESS_PREFIX;

enum class Answer { KNOWN, UNKNOWN, DIFFERS, FAILED };

// The four operations, numbered as the watch file names them.
enum class Operation : uint32_t { LOAD = 1, CHECK = 2, SIZE = 3, UNLOAD = 4 };
constexpr size_t OPERATIONS = 5;
constexpr const char *OPERATION_NAMES[OPERATIONS] = {"", "load", "check",
                                                     "size", "unload"};

// Set before the handler is installed and never again.  The words' pages
// are written through a second, writable mapping of them, which spares a
// change of protection for each call.
char *ring = nullptr;
char *writable = nullptr;
size_t page_size = 0;
struct sigaction previous_segv;
struct sigaction previous_bus;

// The slot whose word check holds now, and each slot's last word, for the
// handler, which cannot read a page shut since: a pointer kept into a slot
// reaches the last word placed there.  An empty word marks a slot not used
// yet.
volatile size_t current_slot = NO_SLOT;
char slot_words[RING][WORD_MAX + 1];
// The slots that a call may take, and those of the last RECENT calls, the
// oldest at recent_at; at the start, recent holds slots that no call took.
size_t open_slots[OPEN_SLOTS];
size_t recent[RECENT];
size_t recent_at = 0;
uint64_t draw = SEED;

// The operation under way and the list, for a run stopped from outside.
const char *volatile operation = nullptr;
const char *list_path = nullptr;

// The file of GUARDED_CHECK_PROGRESS, mapped and shared with the judge,
// which reads in it from outside whether a call has hung: sequence is odd
// while a call runs and even between calls, and operation names the call
// under way or the last one.  Null without the variable.
struct Progress {
    uint64_t sequence;
    uint32_t operation;
};
constexpr size_t PROGRESS_BYTES = 16;
static_assert(sizeof(Progress) == PROGRESS_BYTES);
Progress *progress = nullptr;
uint64_t sequence = 0;
// The first operation seen to print, or null.
const char *printer = nullptr;

// Each operation's calls and their time, in nanoseconds.
struct Times {
    uint64_t calls;
    int64_t total;
    int64_t slowest;
};
Times timings[OPERATIONS];
constexpr int64_t NANOSECONDS = 1000000000;

// The state of a standard descriptor, which an operation must leave as it
// found it.
struct Stream {
    bool open;
    dev_t device;
    ino_t inode;
    int access;
};
constexpr int STREAMS = 3;
constexpr const char *STREAM_NAMES[STREAMS] = {
    "standard input", "standard output", "standard error"};

// A signal's disposition; known is false for one that the kernel or the C
// library keeps to itself.  Of the flags, only those that act: glibc adds
// the kernel's SA_RESTORER to every action it installs, and signal() adds
// SA_RESTART, so that an action put back as it was would read otherwise.
struct Disposition {
    bool known;
    uintptr_t handler;
    unsigned int flags;
};
constexpr unsigned int HANDLER_FLAGS = SA_NOCLDSTOP | SA_NOCLDWAIT |
                                       SA_SIGINFO | SA_ONSTACK | SA_RESTART |
                                       SA_NODEFER | SA_RESETHAND;
// Those that act on the default action and on ignoring: what a child's end
// does.
constexpr unsigned int NO_HANDLER_FLAGS = SA_NOCLDSTOP | SA_NOCLDWAIT;

// What the run relies on, noted before load; folder is null when getcwd
// could not tell it.
struct Surroundings {
    char *folder;
    // Whether the working folder was empty, as the judge gives it, so that
    // any file in it later is one that an operation wrote.
    bool empty_folder;
    Stream streams[STREAMS];
    Disposition dispositions[NSIG];
    char *locale;
    char **environment;
};
Surroundings noted;

// The differences said already, each by the first operation that made it.
struct Said {
    bool folder;
    bool file;
    bool process;
    bool streams[STREAMS];
    bool dispositions[NSIG];
    bool locale;
    bool environment;
};
Said said;

// The descriptors open before load, in ascending order.
int *descriptors = nullptr;
size_t descriptor_count = 0;

// A line of /proc/self/maps: its range, its permissions and a hash of its
// path, 0 for a mapping that has none.
struct Mapping {
    uintptr_t start;
    uintptr_t end;
    char permissions[5];
    uint64_t name;
};
// The mappings before load, in ascending order of address, and room for the
// few that the array's own allocation may add between the count of the
// lines and their reading.
Mapping *mappings = nullptr;
size_t mapping_count = 0;
constexpr size_t MAPPINGS_SPARE = 16;

// AddressSanitizer maps and unmaps memory on its own, so only a build
// without it can tell the dictionary's mappings.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MAPPINGS_WATCHED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MAPPINGS_WATCHED = false;
#else
constexpr bool MAPPINGS_WATCHED = true;
#endif
#else
constexpr bool MAPPINGS_WATCHED = true;
#endif

// glibc's HEAP_MAX_SIZE, twice its largest mmap threshold: the span of each
// heap of the arena that a thread's first allocation or free makes, which
// glibc keeps for later threads.
constexpr uintptr_t ARENA_HEAP =
    sizeof(long) == 8 ? uintptr_t{64} << 20 : uintptr_t{1} << 20;
// A joined thread's stack, which glibc keeps for the next thread: its
// default size and the guard page below it.
size_t stack_size = 0;
size_t stack_guard = 0;

// How long unload's threads are given to end, in polls of a millisecond: a
// joined thread may still be listed for a moment after its join.
constexpr int THREAD_POLLS = 100;
constexpr long POLL_NANOSECONDS = 1000000;

// Room for a line of /proc/self/maps, whose path the kernel cuts at a page,
// and for the lines of a file being read.
constexpr size_t LINE_ROOM = 8192;
char lines[4 * LINE_ROOM];

// What the fault at address says of check, and the word it concerns;
// nullptr when the address is none of the ring's.
const char *classify(uintptr_t address, const char **word)
{
    auto start = reinterpret_cast<uintptr_t>(ring);
    size_t slot_size = SLOT_PAGES * page_size;
    if (address < start || address - start >= RING * slot_size)
        return nullptr;
    size_t slot = (address - start) / slot_size;
    size_t page = (address - start) % slot_size / page_size;
    *word = slot_words[slot];
    if (slot != current_slot)
        return slot_words[slot][0] != '\0' ? KEPT : nullptr;
    // The word's page is readable during the call: only a write faults.
    return page == 0 ? BEFORE : page == 1 ? WROTE : PAST_NUL;
}

// Appends text to the line at *end, within limit.
void append(char **end, const char *limit, const char *text)
{
    for (; *text != '\0' && *end < limit; text++)
        *(*end)++ = *text;
}

// Names a fault of check on standard error, then hands the signal back to
// the handler that was before, so that the access, run again, gets the
// report that handler gives (a sanitizer's) or ends the program.
void on_fault(int signal, siginfo_t *info, void * /*context*/)
{
    const char *word = nullptr;
    const char *what =
        classify(reinterpret_cast<uintptr_t>(info->si_addr), &word);
    if (what != nullptr) {
        char line[256];
        char *end = line;
        const char *limit = line + sizeof line;
        append(&end, limit, PREFIX);
        append(&end, limit, what);
        append(&end, limit, ": \"");
        append(&end, limit, word);
        append(&end, limit, "\"\n");
        ssize_t written =
            write(STDERR_FILENO, line, static_cast<size_t>(end - line));
        (void)written;
    }
    sigaction(signal, signal == SIGSEGV ? &previous_segv : &previous_bus,
              nullptr);
}

// The sanitizers' runtime, linked into the sanitized build alone, prints
// the stack with its lines; the name is the runtime's own.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

// Names the operation that a SIGTERM, sent when a call outlives its own
// bound, found under way, and the word or the list it was on, with the
// stack where the sanitizers can print it; then ends the run by that signal.
void on_stop(int signal)
{
    char line[512];
    char *end = line;
    const char *limit = line + sizeof line;
    const char *now = operation;
    append(&end, limit, PREFIX);
    append(&end, limit, HUNG);
    append(&end, limit, ": ");
    append(&end, limit, now != nullptr ? now : "the run");
    size_t slot = current_slot;
    if (now != nullptr && strcmp(now, "check") == 0 && slot != NO_SLOT) {
        append(&end, limit, ", on the word \"");
        append(&end, limit, slot_words[slot]);
        append(&end, limit, "\"");
    } else if (now != nullptr && strcmp(now, "load") == 0) {
        append(&end, limit, ", on the list ");
        append(&end, limit, list_path);
    }
    append(&end, limit, "\n");
    ssize_t written =
        write(STDERR_FILENO, line, static_cast<size_t>(end - line));
    (void)written;
    if (__sanitizer_print_stack_trace != nullptr)
        __sanitizer_print_stack_trace();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Maps the ring, every page shut, and installs the handler over the one
// before, a sanitizer's if it has one.  False, with errno, when it cannot.
bool guard()
{
    long bytes = sysconf(_SC_PAGESIZE);
    if (bytes <= 0)
        return false;
    page_size = static_cast<size_t>(bytes);
    for (size_t slot = 0; slot < RING; slot++) {
        if (slot < OPEN_SLOTS)
            open_slots[slot] = slot;
        else
            recent[slot - OPEN_SLOTS] = slot;
    }
    int file = memfd_create("guarded_check", MFD_CLOEXEC);
    if (file < 0)
        return false;
    bool mapped = ftruncate(file, static_cast<off_t>(RING * page_size)) == 0;
    void *pages = MAP_FAILED;
    if (mapped)
        pages = mmap(nullptr, RING * SLOT_PAGES * page_size, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mapped = pages != MAP_FAILED;
    for (size_t slot = 0; mapped && slot < RING; slot++) {
        char *page =
            static_cast<char *>(pages) + (SLOT_PAGES * slot + 1) * page_size;
        mapped = mmap(page, page_size, PROT_READ, MAP_SHARED | MAP_FIXED, file,
                      static_cast<off_t>(slot * page_size)) != MAP_FAILED;
    }
    void *alias = MAP_FAILED;
    if (mapped)
        alias = mmap(nullptr, RING * page_size, PROT_READ | PROT_WRITE,
                     MAP_SHARED, file, 0);
    int error = errno;
    close(file);
    errno = error;
    if (alias == MAP_FAILED)
        return false;
    ring = static_cast<char *>(pages);
    writable = static_cast<char *>(alias);
    // Every page is made resident through both mappings before it is shut,
    // so that the peak that the checks raise is the dictionary's alone.
    memset(writable, 0, RING * page_size);
    memset(slot_words, 0, sizeof slot_words);
    for (size_t slot = 0; slot < RING; slot++) {
        volatile char *page = ring + (SLOT_PAGES * slot + 1) * page_size;
        (void)*page;
    }
    if (mprotect(ring, RING * SLOT_PAGES * page_size, PROT_NONE) != 0)
        return false;
    struct sigaction action = {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGSEGV, &action, &previous_segv) == 0 &&
           sigaction(SIGBUS, &action, &previous_bus) == 0 &&
           signal(SIGTERM, on_stop) != SIG_ERR;
}

// Maps the file that GUARDED_CHECK_PROGRESS names, if it names one, made
// anew.  False, with errno, when it cannot.
bool watch_calls()
{
    const char *path = getenv("GUARDED_CHECK_PROGRESS");
    if (path == nullptr)
        return true;
    int file = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    void *shared = MAP_FAILED;
    if (ftruncate(file, PROGRESS_BYTES) == 0)
        shared = mmap(nullptr, PROGRESS_BYTES, PROT_READ | PROT_WRITE,
                      MAP_SHARED, file, 0);
    int error = errno;
    close(file);
    errno = error;
    if (shared == MAP_FAILED)
        return false;
    progress = static_cast<Progress *>(shared);
    return true;
}

// Moves the watch's sequence on by one, after all that came before it.
void step_sequence()
{
    sequence++;
    std::atomic_ref<uint64_t>(progress->sequence)
        .store(sequence, std::memory_order_release);
}

int64_t nanoseconds(const timespec &time)
{
    return static_cast<int64_t>(time.tv_sec) * NANOSECONDS + time.tv_nsec;
}

// Marks a call of op as under way, for the judge and for a stop, and gives
// the time it starts.
timespec mark_start(Operation op)
{
    auto index = static_cast<uint32_t>(op);
    operation = OPERATION_NAMES[index];
    if (progress != nullptr) {
        std::atomic_ref<uint32_t>(progress->operation)
            .store(index, std::memory_order_relaxed);
        step_sequence();
    }
    // The call's own work stays after the marks.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    return start;
}

// Marks the call of op that started at start as returned, and counts its
// time.
void mark_end(Operation op, const timespec &start)
{
    timespec stop{};
    clock_gettime(CLOCK_MONOTONIC, &stop);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (progress != nullptr)
        step_sequence();
    operation = nullptr;
    Times &spent = timings[static_cast<uint32_t>(op)];
    int64_t took = nanoseconds(stop) - nanoseconds(start);
    spent.calls++;
    spent.total += took;
    if (took > spent.slowest)
        spent.slowest = took;
}

// What call returns, called as the operation op, watched and timed; the
// first operation that left more bytes in the buffer of standard output or
// error than it found there is noted as printer (one that only flushed
// them printed nothing).
template <typename Call> auto watched(Operation op, Call call)
{
    size_t out = __fpending(stdout);
    size_t err = __fpending(stderr);
    timespec start = mark_start(op);
    auto result = call();
    mark_end(op, start);
    if (printer == nullptr &&
        (__fpending(stdout) > out || __fpending(stderr) > err))
        printer = OPERATION_NAMES[static_cast<uint32_t>(op)];
    return result;
}

// A slot for the next call, drawn by xorshift64 among the open ones; the
// oldest of the recent ones takes its place there.
size_t take_slot()
{
    draw ^= draw << 13;
    draw ^= draw >> 7;
    draw ^= draw << 17;
    size_t pick = static_cast<size_t>(draw % OPEN_SLOTS);
    size_t slot = open_slots[pick];
    open_slots[pick] = recent[recent_at];
    recent[recent_at] = slot;
    recent_at = (recent_at + 1) % RECENT;
    return slot;
}

// check's answer for word, of length bytes, placed in the next slot's page:
// its NUL the page's last byte when at_end, else its first byte at the
// page's start.  The page is read-only during the call, shut after it.
Answer guarded_call(const char *word, size_t length, bool at_end)
{
    size_t slot = take_slot();
    char *page = ring + (SLOT_PAGES * slot + 1) * page_size;
    size_t offset = at_end ? page_size - (length + 1) : 0;
    memcpy(writable + slot * page_size + offset, word, length + 1);
    memcpy(slot_words[slot], word, length + 1);
    const char *placed = page + offset;
    if (mprotect(page, page_size, PROT_READ) != 0)
        return Answer::FAILED;
    current_slot = slot;
    bool known = watched(Operation::CHECK, [placed] { return check(placed); });
    current_slot = NO_SLOT;
    if (mprotect(page, page_size, PROT_NONE) != 0)
        return Answer::FAILED;
    return known ? Answer::KNOWN : Answer::UNKNOWN;
}

// check's answer for word, asked once with a guard after its NUL and once
// with a guard before its first byte.
Answer guarded_check(const char *word)
{
    size_t length = strlen(word);
    Answer first = guarded_call(word, length, true);
    if (first == Answer::FAILED)
        return first;
    Answer second = guarded_call(word, length, false);
    if (second == Answer::FAILED || second == first)
        return second;
    return Answer::DIFFERS;
}

// Says on standard error, after the words printed so far, that op changed
// what, the name following it.
void say_changed(Operation op, const char *what, const char *name = "")
{
    fflush(stdout);
    fprintf(stderr, "%s%s: %s changed %s%s\n", PREFIX, CHANGED,
            OPERATION_NAMES[static_cast<uint32_t>(op)], what, name);
    // Out at once, since stderr is buffered and a later call may crash.
    fflush(stderr);
}

Stream stream_of(int descriptor)
{
    struct stat status = {};
    Stream stream = {};
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fstat(descriptor, &status) != 0)
        return stream;
    stream.open = true;
    stream.device = status.st_dev;
    stream.inode = status.st_ino;
    stream.access = flags & O_ACCMODE;
    return stream;
}

bool same_stream(const Stream &a, const Stream &b)
{
    if (!a.open || !b.open)
        return a.open == b.open;
    return a.device == b.device && a.inode == b.inode && a.access == b.access;
}

Disposition disposition_of(int signal)
{
    struct sigaction action = {};
    Disposition disposition = {};
    if (sigaction(signal, nullptr, &action) != 0)
        return disposition;
    disposition.known = true;
    // The handler is one of a union's two members, which the flag chooses.
    disposition.handler = (action.sa_flags & SA_SIGINFO) != 0
                              ? reinterpret_cast<uintptr_t>(action.sa_sigaction)
                              : reinterpret_cast<uintptr_t>(action.sa_handler);
    bool handled =
        disposition.handler != reinterpret_cast<uintptr_t>(SIG_DFL) &&
        disposition.handler != reinterpret_cast<uintptr_t>(SIG_IGN);
    disposition.flags = static_cast<unsigned int>(action.sa_flags) &
                        (handled ? HANDLER_FLAGS : NO_HANDLER_FLAGS);
    return disposition;
}

bool same_disposition(const Disposition &a, const Disposition &b)
{
    return a.known == b.known && a.handler == b.handler && a.flags == b.flags;
}

// The name of signal, as SIGINT, in name.
void name_signal(int signal, char *name, size_t room)
{
    const char *abbreviation = sigabbrev_np(signal);
    if (abbreviation != nullptr)
        snprintf(name, room, "SIG%s", abbreviation);
    else if (signal == SIGRTMIN)
        snprintf(name, room, "SIGRTMIN");
    else if (signal > SIGRTMIN)
        snprintf(name, room, "SIGRTMIN+%d", signal - SIGRTMIN);
    else
        snprintf(name, room, "signal %d", signal);
}

// Whether the working folder is the one noted.
bool same_folder()
{
    char *folder = getcwd(nullptr, 0);
    bool same = folder == nullptr || noted.folder == nullptr
                    ? folder == noted.folder
                    : strcmp(folder, noted.folder) == 0;
    free(folder);
    return same;
}

// The environment's strings, which clearenv may leave null.
char **environment()
{
    static char *none[] = {nullptr};
    return environ != nullptr ? environ : none;
}

// Whether the environment holds the strings noted, in their order.
bool same_environment()
{
    char **now = environment();
    char **then = noted.environment;
    for (; *now != nullptr && *then != nullptr; now++, then++) {
        if (strcmp(*now, *then) != 0)
            return false;
    }
    return *now == nullptr && *then == nullptr;
}

// The name of the first entry of the working folder, or null when it has
// none or cannot be read.
const char *first_file(DIR *folder)
{
    if (folder == nullptr)
        return nullptr;
    while (const dirent *found = readdir(folder)) {
        if (strcmp(found->d_name, ".") != 0 && strcmp(found->d_name, "..") != 0)
            return found->d_name;
    }
    return nullptr;
}

// Notes what the run relies on.  False, with errno, when memory runs out.
bool note_surroundings()
{
    noted.folder = getcwd(nullptr, 0);
    DIR *folder = opendir(".");
    noted.empty_folder = folder != nullptr && first_file(folder) == nullptr;
    if (folder != nullptr)
        closedir(folder);
    for (int stream = 0; stream < STREAMS; stream++)
        noted.streams[stream] = stream_of(stream);
    for (int signal = 1; signal < NSIG; signal++)
        noted.dispositions[signal] = disposition_of(signal);
    const char *locale = setlocale(LC_ALL, nullptr);
    noted.locale = strdup(locale != nullptr ? locale : "");
    char **strings = environment();
    size_t count = 0;
    while (strings[count] != nullptr)
        count++;
    noted.environment = static_cast<char **>(calloc(count + 1, sizeof(char *)));
    if (noted.locale == nullptr || noted.environment == nullptr)
        return false;
    for (size_t i = 0; i < count; i++) {
        noted.environment[i] = strdup(strings[i]);
        if (noted.environment[i] == nullptr)
            return false;
    }
    return true;
}

// Says each difference from what was noted that op made, that no earlier
// operation did; true when there was one.
bool changed(Operation op)
{
    bool found = false;
    if (!said.folder && !same_folder()) {
        said.folder = found = true;
        say_changed(op, "the working folder");
    }
    for (int stream = 0; stream < STREAMS; stream++) {
        if (!said.streams[stream] &&
            !same_stream(stream_of(stream), noted.streams[stream])) {
            said.streams[stream] = found = true;
            say_changed(op, STREAM_NAMES[stream]);
        }
    }
    for (int signal = 1; signal < NSIG; signal++) {
        const Disposition &then = noted.dispositions[signal];
        if (said.dispositions[signal] || !then.known ||
            same_disposition(disposition_of(signal), then))
            continue;
        said.dispositions[signal] = found = true;
        char name[32];
        name_signal(signal, name, sizeof name);
        say_changed(op, "the disposition of ", name);
    }
    const char *locale = setlocale(LC_ALL, nullptr);
    if (!said.locale &&
        strcmp(locale != nullptr ? locale : "", noted.locale) != 0) {
        said.locale = found = true;
        say_changed(op, "the locale");
    }
    if (!said.environment && !same_environment()) {
        said.environment = found = true;
        say_changed(op, "the environment");
    }
    return found;
}

// Calls entry with the number of each entry of the folder at path, its own
// descriptor left out.  False, with errno, when the folder cannot be read.
template <typename Entry> bool each_entry(const char *path, Entry entry)
{
    DIR *folder = opendir(path);
    if (folder == nullptr)
        return false;
    int own = dirfd(folder);
    for (;;) {
        // errno alone tells the end of the folder from a failed read.
        errno = 0;
        const dirent *found = readdir(folder);
        if (found == nullptr)
            break;
        char *end = nullptr;
        long number = strtol(found->d_name, &end, 10);
        if (found->d_name[0] != '.' && *end == '\0' && number != own)
            entry(static_cast<int>(number));
    }
    int error = errno;
    closedir(folder);
    errno = error;
    return error == 0;
}

// Whether process pid has not ended, as judge/processes.py tells too: its
// state, after its name in parentheses, is not a zombie's.
bool alive(long pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    char line[512];
    FILE *stat = fopen(path, "r");
    bool read = stat != nullptr && fgets(line, sizeof line, stat) != nullptr;
    if (stat != nullptr)
        fclose(stat);
    const char *end = read ? strrchr(line, ')') : nullptr;
    return end != nullptr && end[1] == ' ' && end[2] != 'Z' && end[2] != '\0';
}

// A child of any thread of this process that has not ended, or 0.
long running_child()
{
    long child = 0;
    each_entry("/proc/self/task", [&child](int task) {
        char path[64];
        snprintf(path, sizeof path, "/proc/self/task/%d/children", task);
        char pids[4096];
        FILE *file = fopen(path, "r");
        bool read =
            file != nullptr && fgets(pids, sizeof pids, file) != nullptr;
        if (file != nullptr)
            fclose(file);
        for (char *at = pids; read && child == 0;) {
            char *end = nullptr;
            long pid = strtol(at, &end, 10);
            if (end == at)
                break;
            if (alive(pid))
                child = pid;
            at = end;
        }
    });
    return child;
}

// Says a file that op left in the working folder and a process that it
// left running, that no earlier operation did; true when there was one.
bool left_behind(Operation op)
{
    bool found = false;
    const char *name = OPERATION_NAMES[static_cast<uint32_t>(op)];
    if (!said.file && noted.empty_folder) {
        DIR *folder = opendir(".");
        const char *file = first_file(folder);
        if (file != nullptr) {
            said.file = found = true;
            fflush(stdout);
            fprintf(stderr, "%s%s: %s, %s\n", PREFIX, FILE_LEFT, name, file);
        }
        if (folder != nullptr)
            closedir(folder);
    }
    long child = said.process ? 0 : running_child();
    if (child != 0) {
        said.process = found = true;
        fflush(stdout);
        fprintf(stderr, "%s%s: %s, %ld\n", PREFIX, PROCESS_LEFT, name, child);
    }
    if (found)
        fflush(stderr);
    return found;
}

// What op changed of what the run relies on, and what it left behind;
// true when there was something.
bool surveyed(Operation op)
{
    bool changes = changed(op);
    bool leaves = left_behind(op);
    return changes || leaves;
}

int by_number(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a);
    int y = *static_cast<const int *>(b);
    return (x > y) - (x < y);
}

// Notes the descriptors open now.  False, with errno, when it cannot.
bool note_descriptors()
{
    size_t room = 0;
    bool stored = true;
    bool listed = each_entry("/proc/self/fd", [&](int descriptor) {
        if (descriptor_count == room && stored) {
            room = room == 0 ? 16 : 2 * room;
            void *more = realloc(descriptors, room * sizeof(int));
            stored = more != nullptr;
            if (stored)
                descriptors = static_cast<int *>(more);
        }
        if (stored)
            descriptors[descriptor_count++] = descriptor;
    });
    if (!stored)
        errno = ENOMEM;
    if (descriptor_count > 0)
        qsort(descriptors, descriptor_count, sizeof(int), by_number);
    return listed && stored;
}

// Says each descriptor open now that was not before load; true when there
// is one.
bool left_descriptors()
{
    bool found = false;
    each_entry("/proc/self/fd", [&found](int descriptor) {
        if (descriptor_count > 0 &&
            bsearch(&descriptor, descriptors, descriptor_count, sizeof(int),
                    by_number) != nullptr)
            return;
        found = true;
        char link[64];
        char target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
        ssize_t length = readlink(link, target, sizeof target - 1);
        target[length > 0 ? length : 0] = '\0';
        fflush(stdout);
        fprintf(stderr, "%s%s: %d, %s\n", PREFIX, DESCRIPTOR_LEFT, descriptor,
                target);
    });
    return found;
}

// Calls each with every line of the file at path, its newline taken off.
// False, with errno, when the file cannot be read.
template <typename Line> bool each_line(const char *path, Line each)
{
    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    size_t held = 0;
    ssize_t got = 0;
    while ((got = read(file, lines + held, sizeof lines - held - 1)) > 0) {
        held += static_cast<size_t>(got);
        char *start = lines;
        char *newline = nullptr;
        while ((newline = static_cast<char *>(memchr(
                    start, '\n', held - static_cast<size_t>(start - lines)))) !=
               nullptr) {
            *newline = '\0';
            each(start);
            start = newline + 1;
        }
        held -= static_cast<size_t>(start - lines);
        memmove(lines, start, held);
    }
    int error = errno;
    close(file);
    if (got < 0) {
        errno = error;
        return false;
    }
    if (held > 0) {
        lines[held] = '\0';
        each(lines);
    }
    return true;
}

// The mapping that line of /proc/self/maps tells of.
Mapping parse_mapping(const char *line)
{
    Mapping mapping = {};
    char *end = nullptr;
    mapping.start = static_cast<uintptr_t>(strtoull(line, &end, 16));
    if (*end == '-')
        mapping.end = static_cast<uintptr_t>(strtoull(end + 1, &end, 16));
    while (*end == ' ')
        end++;
    for (size_t i = 0; i < 4 && *end != '\0' && *end != ' '; i++)
        mapping.permissions[i] = *end++;
    // The offset, the device and the inode, then the path, if any.
    for (int field = 0; field < 4; field++) {
        while (*end == ' ')
            end++;
        while (field < 3 && *end != ' ' && *end != '\0')
            end++;
    }
    if (*end == '\0')
        return mapping;
    // FNV-1a, made odd so that no path hashes to 0.
    uint64_t hash = 14695981039346656037u;
    for (; *end != '\0'; end++)
        hash = (hash ^ static_cast<unsigned char>(*end)) * 1099511628211u;
    mapping.name = hash | 1;
    return mapping;
}

// Notes the mappings there are now.  False, with errno, when it cannot.
bool note_mappings()
{
    size_t count = 0;
    if (!each_line("/proc/self/maps", [&count](const char *) { count++; }))
        return false;
    size_t room = count + MAPPINGS_SPARE;
    mappings = static_cast<Mapping *>(calloc(room, sizeof(Mapping)));
    if (mappings == nullptr)
        return false;
    return each_line("/proc/self/maps", [room](const char *line) {
        if (mapping_count < room)
            mappings[mapping_count++] = parse_mapping(line);
    });
}

// Whether mapping was there before load, or is one of those that grow or
// shrink at one end, a heap, a stack or a file's, that was.
bool was_there(const Mapping &mapping)
{
    for (size_t i = 0; i < mapping_count; i++) {
        const Mapping &then = mappings[i];
        if (strcmp(then.permissions, mapping.permissions) != 0)
            continue;
        if (then.start == mapping.start && then.end == mapping.end)
            return true;
        if (then.name != 0 && then.name == mapping.name &&
            (then.start == mapping.start || then.end == mapping.end))
            return true;
    }
    return false;
}

bool anonymous(const Mapping &mapping, const char *permissions)
{
    return mapping.name == 0 && strcmp(mapping.permissions, permissions) == 0;
}

// Whether mapping is a heap of an arena grown to its whole span.
bool whole_heap(const Mapping &mapping)
{
    return anonymous(mapping, "rw-p") && mapping.start % ARENA_HEAP == 0 &&
           mapping.end - mapping.start == ARENA_HEAP;
}

// Whether mapping may be the guard of a thread's stack that glibc keeps, or
// the first part of an arena's heap; the next line holds the rest.
bool starts_glibc_own(const Mapping &mapping)
{
    return (anonymous(mapping, "---p") &&
            mapping.end - mapping.start == stack_guard) ||
           (anonymous(mapping, "rw-p") && mapping.start % ARENA_HEAP == 0 &&
            mapping.end - mapping.start < ARENA_HEAP);
}

// Whether mapping is the rest of what first, of starts_glibc_own, started.
bool ends_glibc_own(const Mapping &first, const Mapping &mapping)
{
    if (mapping.start != first.end)
        return false;
    if (anonymous(first, "---p"))
        return anonymous(mapping, "rw-p") &&
               mapping.end - mapping.start == stack_size;
    return anonymous(mapping, "---p") &&
           mapping.end == first.start + ARENA_HEAP;
}

// A new mapping that may be the first part of glibc's own, held until the
// next line tells.
struct Held {
    bool held;
    Mapping mapping;
    char line[LINE_ROOM];
};
Held waiting;

void say_left(const Mapping &mapping, char *line)
{
    size_t length = strlen(line);
    while (length > 0 && line[length - 1] == ' ')
        line[--length] = '\0';
    fflush(stdout);
    fprintf(stderr, "%s%s: %zu bytes, %s\n", PREFIX, MAPPING_LEFT,
            static_cast<size_t>(mapping.end - mapping.start), line);
}

// Says each mapping there now that was not before load, but those that
// glibc keeps for threads that have ended; true when there is one.
bool left_mappings()
{
    bool found = false;
    each_line("/proc/self/maps", [&found](char *line) {
        Mapping mapping = parse_mapping(line);
        bool there = was_there(mapping);
        if (waiting.held) {
            waiting.held = false;
            if (!there && ends_glibc_own(waiting.mapping, mapping))
                return;
            found = true;
            say_left(waiting.mapping, waiting.line);
        }
        if (there || whole_heap(mapping))
            return;
        if (starts_glibc_own(mapping)) {
            waiting.held = true;
            waiting.mapping = mapping;
            size_t length = strnlen(line, sizeof waiting.line - 1);
            memcpy(waiting.line, line, length);
            waiting.line[length] = '\0';
            return;
        }
        found = true;
        say_left(mapping, line);
    });
    if (waiting.held) {
        waiting.held = false;
        found = true;
        say_left(waiting.mapping, waiting.line);
    }
    return found;
}

// The threads running now but this one, after those that are ending have
// had their moment.
int other_threads()
{
    int others = 0;
    for (int tries = 0; tries < THREAD_POLLS; tries++) {
        int threads = 0;
        each_entry("/proc/self/task", [&threads](int) { threads++; });
        others = threads - 1;
        if (others <= 0)
            return 0;
        timespec moment = {0, POLL_NANOSECONDS};
        nanosleep(&moment, nullptr);
    }
    return others;
}

// Notes what unload must leave as it was.  False, with errno, when it
// cannot.
bool note_leftovers()
{
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_getguardsize(&attributes, &stack_guard);
        stack_guard = (stack_guard + page_size - 1) / page_size * page_size;
        pthread_attr_destroy(&attributes);
    }
    return note_descriptors() && (!MAPPINGS_WATCHED || note_mappings());
}

// Says what unload left: descriptors, mappings and threads; true when it
// left any.
bool left_over()
{
    bool found = left_descriptors();
    if (MAPPINGS_WATCHED && left_mappings())
        found = true;
    int others = other_threads();
    if (others > 0) {
        found = true;
        fflush(stdout);
        fprintf(stderr, "%s%s: %d\n", PREFIX, THREADS_LEFT, others);
    }
    return found;
}

// Says how many times each operation that ran was called, in how long in
// all, and how long its slowest call took.
void say_times()
{
    for (size_t op = 1; op < OPERATIONS; op++) {
        const Times &spent = timings[op];
        if (spent.calls == 0)
            continue;
        fprintf(stderr, "%stimed %s %llu %.6f %.6f\n", PREFIX,
                OPERATION_NAMES[op],
                static_cast<unsigned long long>(spent.calls),
                static_cast<double>(spent.total) / NANOSECONDS,
                static_cast<double>(spent.slowest) / NANOSECONDS);
    }
}

// The process's peak resident kilobytes (VmHWM), read into lines, which
// allocates nothing; -1 when the kernel does not tell it.
long long peak_kilobytes()
{
    long long peak = -1;
    each_line("/proc/self/status", [&peak](const char *line) {
        if (strncmp(line, "VmHWM:", 6) == 0)
            peak = strtoll(line + 6, nullptr, 10);
    });
    return peak;
}

// Says the peak after load and how far the checks raised it, in kilobytes:
// a check that keeps something of each call grows it with the text.
void say_memory(long long loaded, long long checked)
{
    if (loaded >= 0 && checked >= 0)
        fprintf(stderr, "%smemory %lld %lld\n", PREFIX, loaded,
                checked - loaded);
}

// The text, opened on a descriptor above the standard ones, so that its
// own cannot pass for one of those that the run left unchanged.
FILE *open_text(const char *path)
{
    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file >= 0 && file <= STDERR_FILENO) {
        int high = fcntl(file, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(file);
        file = high;
    }
    if (file < 0)
        return nullptr;
    FILE *text = fdopen(file, "r");
    if (text == nullptr)
        close(file);
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        printf("Usage: guarded_check LIST TEXT\n");
        return 1;
    }
    // Buffered, so that what an operation writes on standard error waits
    // there, where watched sees it, as it does on standard output.
    setvbuf(stderr, nullptr, _IOFBF, BUFSIZ);
    if (!guard()) {
        fprintf(stderr, "%scannot guard the words: %s\n", PREFIX,
                strerror(errno));
        return 1;
    }
    if (!watch_calls()) {
        fprintf(stderr, "%scannot watch the calls: %s\n", PREFIX,
                strerror(errno));
        return 1;
    }
    if (!note_surroundings() || !note_leftovers()) {
        fprintf(stderr, "%scannot note what the run relies on: %s\n", PREFIX,
                strerror(errno));
        return 1;
    }

    const char *list = argv[1];
    list_path = list;
    bool loaded = watched(Operation::LOAD, [list] { return load(list); });
    long long loaded_peak = peak_kilobytes();
    bool faulty = surveyed(Operation::LOAD);
    if (!loaded) {
        printf("Could not load %s.\n", list);
        return 1;
    }
    const char *text_path = argv[2];
    FILE *text = open_text(text_path);
    bool opened = text != nullptr;
    Answer answer = Answer::KNOWN;
    bool unread = false;
    long long checked_peak = -1;
    if (!opened) {
        printf("Could not open %s.\n", text_path);
    } else {
        char word[WORD_MAX + 1];
        while (next_word(text, word)) {
            answer = guarded_check(word);
            if (answer == Answer::UNKNOWN)
                printf("%s\n", word);
            else if (answer != Answer::KNOWN)
                break;
        }
        int guard_error = errno;
        checked_peak = peak_kilobytes();
        if (timings[static_cast<uint32_t>(Operation::CHECK)].calls > 0 &&
            surveyed(Operation::CHECK))
            faulty = true;
        unread = ferror(text) != 0;
        fclose(text);
        if (answer == Answer::DIFFERS) {
            fflush(stdout);
            fprintf(stderr, "%s%s: \"%s\"\n", PREFIX, ANSWERS_DIFFER, word);
            fflush(stderr);
        } else if (answer == Answer::FAILED) {
            fprintf(stderr, "%scannot guard the words: %s\n", PREFIX,
                    strerror(guard_error));
        } else if (unread) {
            printf("Error reading %s.\n", text_path);
        } else {
            unsigned int words =
                watched(Operation::SIZE, [] { return size(); });
            if (surveyed(Operation::SIZE))
                faulty = true;
            printf("WORDS IN DICTIONARY: %u\n", words);
        }
    }
    watched(Operation::UNLOAD, [] { return unload(); });
    if (surveyed(Operation::UNLOAD))
        faulty = true;
    if (left_over())
        faulty = true;
    bool written = fflush(stdout) == 0 && !ferror(stdout);
    bool ran = opened && answer != Answer::DIFFERS &&
               answer != Answer::FAILED && !unread;
    if (ran)
        say_memory(loaded_peak, checked_peak);
    if (printer != nullptr)
        fprintf(stderr, "%s%s: %s\n", PREFIX, PRINTED, printer);
    say_times();
    return ran && written && !faulty ? 0 : 1;
}
