// The dictionary: the words of one word list, held in memory and looked up
// without regard to the case of ASCII letters.  These four operations are
// all that the run knows of it, and their contract holds for any
// implementation linked to the run:
//   - load is called at most once, first; after a false load nothing else
//     is;
//   - after a true load, check is called once for each word of the text,
//     then, when the text has been read to its end, size once and unload
//     once; when the text cannot be opened, is refused or fails a read, or
//     the output is lost, unload alone follows, and its answer is ignored;
//   - nothing follows unload;
//   - none of them prints, ends the program or lets an exception out: a
//     failure is a false answer, which the run reports;
//   - none of them writes a file or leaves a process behind, and none reads
//     or writes memory that is not its own or reads a value it never set.

#ifndef SPELLER_DICTIONARY_H
#define SPELLER_DICTIONARY_H

// The longest word, in bytes, that the dictionary stores and the scanner
// hands over.
constexpr int WORD_MAX = 45;

// Reads the word list at path: each run of bytes between the six white-space
// bytes of the "C" locale (tab, line feed, vertical tab, form feed, carriage
// return, space) is a word, stored as it is spelled, duplicates included.
// A word longer than WORD_MAX bytes, which no text can yield, is skipped and
// not counted.  A NUL byte ends the word it is in, as a C string ends: the
// bytes after it, up to white space, are never compared, so "cat\0dog" is
// the word "cat".  Its length counts them all the same, every byte up to
// white space, so "cat", a NUL and 41 more bytes is the word "cat", and with
// 42 more it is too long and skipped.  False when the file cannot be opened,
// when any read of it fails, even one that a later read follows with
// success (a directory's first read fails), or when memory runs out.  An
// empty list loads, with no word.  speller(1) states these rules for users;
// this comment is the contract it follows.
bool load(const char *path);

// True when some word that load stored equals word, the case of ASCII
// letters ignored; bytes 0x80 to 0xFF match only themselves.  word is the
// run's buffer, which check reads and never writes, valid for the call
// alone: a word of the text as next_word cuts it (scanner.h), so 1 to
// WORD_MAX bytes, NUL-terminated, and no byte past its NUL is check's.
bool check(const char *word);

// The number of words that load stored.
unsigned int size();

// Releases all that load took.  False when it could not, which the run
// reports after a full run as speller(1) says under DIAGNOSTICS.
bool unload();

#endif
