// The reading of one answer to get_int, apart from its prompt.

#ifndef VOREL_INTERNAL_H
#define VOREL_INTERNAL_H

#include <cstdio>

enum answer {
    ANSWER_NUMBER,  // the line held a number, now in *value
    ANSWER_REFUSED, // the line held something else; more lines may follow
    ANSWER_END,     // the input ended or failed before a number was read
};

// Reads one line from in, of any length, and judges it.
answer read_answer(FILE *in, int *value);

#endif
