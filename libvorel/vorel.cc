// get_int: a prompt, then one line at a time until one holds a whole number.
// A line is judged as it is read, byte by byte, so its length costs no
// memory and a long line is never split into two answers.

#include "vorel.h"
#include "vorel_internal.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

static int skip_blanks(FILE *in, int c);
static bool at_line_end(FILE *in, int *c);
static int skip_line(FILE *in, int c);

[[gnu::visibility("default")]] int get_int(const char *format, ...)
{
    for (;;) {
        if (format != nullptr) {
            va_list args;
            va_start(args, format);
            vprintf(format, args);
            va_end(args);
        }
        // The prompt must show before the wait for input, even when
        // standard output is a pipe and not line-buffered.
        fflush(stdout);

        int value;
        answer a = read_answer(stdin, &value);
        if (a == ANSWER_NUMBER)
            return value;
        if (a == ANSWER_END)
            return INT_MIN;
    }
}

answer read_answer(FILE *in, int *value)
{
    int c = getc(in);
    if (c == EOF)
        return ANSWER_END;

    c = skip_blanks(in, c);
    bool negative = c == '-';
    if (c == '+' || c == '-')
        c = getc(in);

    // The magnitude stops growing once it is past any int, so that a line
    // of a million digits neither overflows nor is taken for a number.
    constexpr long long LIMIT = -static_cast<long long>(INT_MIN);
    long long magnitude = 0;
    bool digits = false;
    for (; c >= '0' && c <= '9'; c = getc(in)) {
        digits = true;
        if (magnitude <= LIMIT)
            magnitude = magnitude * 10 + (c - '0');
    }
    c = skip_blanks(in, c);

    if (!at_line_end(in, &c)) {
        c = skip_line(in, c);
        return c == EOF ? ANSWER_END : ANSWER_REFUSED;
    }
    long long number = negative ? -magnitude : magnitude;
    if (!digits || number < INT_MIN || number > INT_MAX)
        return c == EOF ? ANSWER_END : ANSWER_REFUSED;
    *value = static_cast<int>(number);
    return ANSWER_NUMBER;
}

static int skip_blanks(FILE *in, int c)
{
    while (c == ' ' || c == '\t')
        c = getc(in);
    return c;
}

// True when *c ends the line: a line feed, the end of the input, or a
// carriage return before either, which *c then becomes.
static bool at_line_end(FILE *in, int *c)
{
    if (*c == '\r') {
        int next = getc(in);
        if (next != '\n' && next != EOF) {
            ungetc(next, in);
            return false;
        }
        *c = next;
    }
    return *c == '\n' || *c == EOF;
}

// Reads past the rest of a refused line; returns the byte that ended it,
// '\n' or EOF.
static int skip_line(FILE *in, int c)
{
    while (c != '\n' && c != EOF)
        c = getc(in);
    return c;
}
