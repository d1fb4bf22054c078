// The least that stairgen's output must cost: the same bytes, one call
// each.  Built three times: floor_stairs with putchar, floor_stairs_putc
// with putc, which glibc lets skip the lock in a single-threaded process,
// and floor_stairs_locked with putchar and standard output locked once, as
// stairgen does it.
//   floor_stairs HEIGHT

#include <cstdio>
#include <cstdlib>

#ifndef STYLE
#define STYLE 0
#endif
constexpr int PUTCHAR = 0, PUTC = 1, LOCKED_PUTCHAR = 2;

// Built with -fno-inline, so that the C library's inline putchar, which is
// putc, stays out: putchar is then the library's own, as the calls that the
// compiler makes of stairgen's printf are.
[[gnu::always_inline]] static inline void out(int c)
{
    if (STYLE == PUTC)
        putc(c, stdout);
    else
        putchar(c);
}

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    int n = atoi(argv[1]);
    for (const char *p = "height: "; *p != '\0'; p++)
        out(*p);
    if (STYLE == LOCKED_PUTCHAR)
        flockfile(stdout);
    for (int i = 1; i <= n; i++) {
        for (int j = n; j >= i; j--)
            out(' ');
        for (int k = 1; k <= i; k++)
            out('#');
        out('\n');
    }
    if (STYLE == LOCKED_PUTCHAR)
        funlockfile(stdout);
    return 0;
}
