// stairgen: asks for a height and prints a staircase of that many rows of
// "#", right-aligned in a field one column wider than the height.

#include "vorel.h"

#include <cstdio>

int main()
{
    int n = get_int("height: ");
    if (n < 1) {
        printf("don't exist");
        return 0;
    }
    // Locked once for the whole staircase, so that each printf takes the
    // lock's cheap recursive path instead of an atomic operation of its own.
    flockfile(stdout);
    // Each loop tests for its last value before stepping, so that neither
    // i nor k is ever stepped past a height of INT_MAX.
    for (int i = 1;; i++) {
        for (int j = n; j >= i; j--)
            printf(" ");
        for (int k = 1;; k++) {
            printf("#");
            if (k == i)
                break;
        }
        printf("\n");
        if (i == n)
            break;
    }
    funlockfile(stdout);
    return 0;
}
