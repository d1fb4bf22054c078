// guarded_check LIST TEXT: a run of a dictionary over a text, as speller's,
// with each word handed to check in guarded pages, so that a check that
// writes its word, reads past it or keeps it faults at that very access.

#include "dictionary.h"
#include "scanner.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Pages for as many calls as this, each page shut after its call, so that a
// pointer kept from one of them faults for the next RING calls.
constexpr size_t RING = 64;
// Each call's pages: a guard, the word's own page and a guard.
constexpr size_t SLOT_PAGES = 3;
constexpr size_t NO_SLOT = RING;

constexpr const char *WROTE = "check wrote to the word it was given";
constexpr const char *PAST_NUL = "check read past the NUL of its word";
constexpr const char *BEFORE = "check read before the first byte of its word";
constexpr const char *KEPT = "check read a word after its call had returned";
constexpr const char *ANSWERS_DIFFER =
    "check answers the same word differently";
constexpr const char *PREFIX = "guarded_check: ";

enum class Answer { KNOWN, UNKNOWN, DIFFERS, FAILED };

// Set before the handler is installed and never again.  The words' pages
// are written through a second, writable mapping of them, which spares a
// change of protection for each call.
char *ring = nullptr;
char *writable = nullptr;
size_t page_size = 0;
struct sigaction previous_segv;
struct sigaction previous_bus;

// The slot whose word check holds now, and each slot's last word, for the
// handler, which cannot read a page shut since.  An empty word marks a slot
// not used yet.
volatile size_t current_slot = NO_SLOT;
char slot_words[RING][WORD_MAX + 1];
size_t next_slot = 0;

// The operation under way and the list, for a run stopped from outside.
const char *volatile operation = nullptr;
const char *list_path = nullptr;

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

// Names the operation that a SIGTERM, sent when the run outlives its
// bound, found under way, and the word or the list it was on; then ends the
// run by that signal.
void on_stop(int signal)
{
    char line[512];
    char *end = line;
    const char *limit = line + sizeof line;
    const char *now = operation;
    append(&end, limit, PREFIX);
    append(&end, limit, now != nullptr ? now : "the run");
    append(&end, limit, " did not return");
    size_t slot = current_slot;
    if (now != nullptr && strcmp(now, "check") == 0 && slot != NO_SLOT) {
        append(&end, limit, " on the word \"");
        append(&end, limit, slot_words[slot]);
        append(&end, limit, "\"");
    } else if (now != nullptr && strcmp(now, "load") == 0) {
        append(&end, limit, " on the list ");
        append(&end, limit, list_path);
    }
    append(&end, limit, "\n");
    ssize_t written =
        write(STDERR_FILENO, line, static_cast<size_t>(end - line));
    (void)written;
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
        mapped = mmap(page, page_size, PROT_NONE, MAP_SHARED | MAP_FIXED, file,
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
    struct sigaction action = {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGSEGV, &action, &previous_segv) == 0 &&
           sigaction(SIGBUS, &action, &previous_bus) == 0 &&
           signal(SIGTERM, on_stop) != SIG_ERR;
}

// check's answer for word, of length bytes, placed in the next slot's page:
// its NUL the page's last byte when at_end, else its first byte at the
// page's start.  The page is read-only during the call, shut after it.
Answer guarded_call(const char *word, size_t length, bool at_end)
{
    size_t slot = next_slot;
    next_slot = (next_slot + 1) % RING;
    char *page = ring + (SLOT_PAGES * slot + 1) * page_size;
    size_t offset = at_end ? page_size - (length + 1) : 0;
    memcpy(writable + slot * page_size + offset, word, length + 1);
    memcpy(slot_words[slot], word, length + 1);
    const char *placed = page + offset;
    if (mprotect(page, page_size, PROT_READ) != 0)
        return Answer::FAILED;
    current_slot = slot;
    operation = "check";
    bool known = check(placed);
    operation = nullptr;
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

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        printf("Usage: guarded_check LIST TEXT\n");
        return 1;
    }
    if (!guard()) {
        fprintf(stderr, "%scannot guard the words: %s\n", PREFIX,
                strerror(errno));
        return 1;
    }

    const char *list = argv[1];
    list_path = list;
    operation = "load";
    bool loaded = load(list);
    operation = nullptr;
    if (!loaded) {
        printf("Could not load %s.\n", list);
        return 1;
    }
    const char *text_path = argv[2];
    FILE *text = fopen(text_path, "r");
    if (text == nullptr) {
        printf("Could not open %s.\n", text_path);
        unload();
        return 1;
    }

    char word[WORD_MAX + 1];
    Answer answer = Answer::KNOWN;
    while (next_word(text, word)) {
        answer = guarded_check(word);
        if (answer == Answer::UNKNOWN)
            printf("%s\n", word);
        else if (answer != Answer::KNOWN)
            break;
    }
    bool unread = ferror(text) != 0;
    fclose(text);
    if (answer == Answer::DIFFERS) {
        fflush(stdout);
        fprintf(stderr, "%s%s: \"%s\"\n", PREFIX, ANSWERS_DIFFER, word);
    } else if (answer == Answer::FAILED) {
        fprintf(stderr, "%scannot guard the words: %s\n", PREFIX,
                strerror(errno));
    } else if (unread) {
        printf("Error reading %s.\n", text_path);
    } else {
        operation = "size";
        unsigned int words = size();
        operation = nullptr;
        printf("WORDS IN DICTIONARY: %u\n", words);
    }
    operation = "unload";
    unload();
    operation = nullptr;
    bool written = fflush(stdout) == 0 && !ferror(stdout);
    bool ran = answer != Answer::DIFFERS && answer != Answer::FAILED && !unread;
    return ran && written ? 0 : 1;
}
