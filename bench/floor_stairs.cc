// The least that stairgen's output must cost: the same bytes, one putchar
// each.
//   floor_stairs HEIGHT

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    int n = atoi(argv[1]);
    for (const char *p = "height: "; *p != '\0'; p++)
        putchar(*p);
    for (int i = 1; i <= n; i++) {
        for (int j = n; j >= i; j--)
            putchar(' ');
        for (int k = 1; k <= i; k++)
            putchar('#');
        putchar('\n');
    }
    return 0;
}
