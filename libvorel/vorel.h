/*
 * libvorel: asking the user at a terminal for input.
 */

#ifndef VOREL_H
#define VOREL_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Prints the prompt, formatted as printf formats it with the arguments that
 * follow, flushes standard output, and reads one line from standard input.
 * The line must hold a whole number that fits in an int: an optional sign
 * and decimal digits, with spaces or tabs allowed before and after; LF and
 * CR LF line ends and a last line without one are all accepted.  Any other
 * line is refused and the prompt is shown again for a new one.
 *
 * Returns the number, or INT_MIN once standard input ends or fails before a
 * number was read.  A null format prints no prompt.
 */
int get_int(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
