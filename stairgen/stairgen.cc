// stairgen: asks for a height and prints a staircase of that many rows of
// "#", right-aligned in a field one column wider than the height.

#include "vorel.h"

#include <cstdio>

static int output_status();

int main()
{
    int n = get_int("height: ");
    if (n < 1) {
        printf("don't exist");
        return output_status();
    }
    // Locked once for the whole staircase, so that each printf finds the
    // lock held by this thread and only counts it, rather than taking it
    // with an atomic operation.
    flockfile(stdout);
    // A printf whose output cannot be written returns a negative count: the
    // first one ends the staircase, rather than up to INT_MAX rows of
    // INT_MAX marks failing in turn.  The row loop tests for its last row
    // before stepping, so that i is never stepped past a height of INT_MAX;
    // the other two stop short of it by their bounds.
    bool lost = false;
    for (int i = 1; !lost; i++) {
        for (int j = n; j >= i && !lost; j--)
            lost = printf(" ") < 0;
        for (int k = 0; k < i && !lost; k++)
            lost = printf("#") < 0;
        if (!lost)
            lost = printf("\n") < 0;
        if (i == n)
            break;
    }
    funlockfile(stdout);
    int status = output_status();
    return lost ? 1 : status;
}

// 0 once all of standard output is written, 1 when any of it was lost: there
// is no channel left to say so, but a lost staircase is no success.
static int output_status()
{
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
