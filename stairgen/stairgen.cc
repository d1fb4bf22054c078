// stairgen: asks for a height and prints a staircase of that many rows of
// "#", as stairgen(1) shows it.

#include "vorel.h"

#include <cstdio>
#include <stdio_ext.h>

static int output_status();

int main()
{
    int n = get_int("height: ");
    // An input that failed gave no answer, even where get_int returns a
    // number whose line the failure cut short: nothing is drawn.
    if (ferror(stdin))
        return 1;
    if (n < 1) {
        printf("don't exist");
        return output_status();
    }
    // The prompt's write error is noted and cleared, so that the first mark
    // whose output is lost ends the staircase, rather than up to INT_MAX rows
    // of INT_MAX marks failing in turn.
    bool lost = ferror(stdout) != 0;
    clearerr(stdout);
    // stairgen is one thread and stays one, so its output needs no lock.
    __fsetlocking(stdout, FSETLOCKING_BYCALLER);
    // The row loop tests for its last row before stepping, so that i never
    // steps past a height of INT_MAX.
    bool failed = false;
    for (int i = 1; !failed; i++) {
        for (int j = n; j >= i && !failed; j--) {
            printf(" ");
            failed = ferror_unlocked(stdout) != 0;
        }
        for (int k = 0; k < i && !failed; k++) {
            printf("#");
            failed = ferror_unlocked(stdout) != 0;
        }
        if (!failed) {
            printf("\n");
            failed = ferror_unlocked(stdout) != 0;
        }
        if (i == n)
            break;
    }
    int status = output_status();
    return lost || failed ? 1 : status;
}

// 0 once all of standard output is written, 1 when any of it was lost.
static int output_status()
{
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
