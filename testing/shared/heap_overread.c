/* Reads one byte past a block of the heap, a fault that AddressSanitizer
   reports, naming this file and line when its symbolizer runs. */
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    (void)argv;
    size_t size = (size_t)argc;
    char *block = malloc(size);
    if (block == NULL)
        return 1;
    memset(block, 0, size);
    int past = block[size];
    free(block);
    return past;
}
