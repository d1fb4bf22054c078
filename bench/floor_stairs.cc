// Floors for stairgen: the bytes of its prompt and of a staircase of the
// height given, with no input read.  Built four times:
//   floor_putchar_by_caller    one putchar a byte, the locking of standard
//                              output left to the caller, which takes none:
//                              what stairgen calls;
//   floor_putchar_locked_once  one putchar a byte, standard output locked
//                              once: the cheapest portable form of one call
//                              per byte;
//   floor_putchar_unlocked     one putchar_unlocked a byte: what the lock,
//                              even taken once, still costs;
//   floor_rows                 one fwrite a row: the output's own limit, and
//                              so the price of one call a byte.
// Each is run as: NAME HEIGHT.

#include <cstdio>
#include <cstdlib>
#include <stdio_ext.h>
#include <string>

#ifndef STYLE
#define STYLE 0
#endif
constexpr int LOCKED_ONCE = 0, UNLOCKED = 1, ROWS = 2, BY_CALLER = 3;

// Built with -fno-inline, so that the C library's inline putchar stays out
// and each call is the library's own, as the calls that the compiler makes
// of stairgen's printf are; the loops call it directly, as stairgen does.
#if STYLE == 1 // UNLOCKED, which the preprocessor cannot read
#define PUT putchar_unlocked
#else
#define PUT putchar
#endif

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    int n = atoi(argv[1]);
    fputs("height: ", stdout);
    if (STYLE == ROWS) {
        std::string row(size_t(n) + 1, ' ');
        row += '\n';
        for (int i = 1; i <= n; i++) {
            row[size_t(n - i + 1)] = '#';
            fwrite(row.data(), 1, row.size(), stdout);
        }
        return 0;
    }
    if (STYLE == LOCKED_ONCE)
        flockfile(stdout);
    if (STYLE == BY_CALLER)
        __fsetlocking(stdout, FSETLOCKING_BYCALLER);
    for (int i = 1; i <= n; i++) {
        for (int j = n; j >= i; j--)
            PUT(' ');
        for (int k = 1; k <= i; k++)
            PUT('#');
        PUT('\n');
    }
    if (STYLE == LOCKED_ONCE)
        funlockfile(stdout);
    return 0;
}
