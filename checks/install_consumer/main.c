/* A program of another project that asks for a number through libvorel. */

#include <stdio.h>
#include <vorel.h>

int main(void)
{
    int n = get_int("number %d: ", 1);
    printf("got %d\n", n);
    return 0;
}
