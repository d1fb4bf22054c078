/* libvorel: asking the user at a terminal for input. */

#ifndef VOREL_H
#define VOREL_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Asks the user for a whole number, with a prompt formatted as printf
 * formats it.  get_int(3) says which lines it takes and what it returns.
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
