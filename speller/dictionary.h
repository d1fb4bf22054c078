// The dictionary: the words of one word list, held in memory and looked up
// without regard to the case of ASCII letters.  The run knows it only by these
// four operations, and any implementation of them keeps these rules:
//   - load is called at most once, first; after a false load nothing else is;
//   - after a true load, check is called once for each word of the text, then
//     size once and unload once; when the text cannot be opened, is refused
//     or fails a read, or the output is lost, unload alone follows, and its
//     answer is ignored; nothing follows unload;
//   - none of them prints, ends the program or lets an exception out: a
//     failure is a false answer, which the run reports;
//   - none of them writes a file or leaves a process or a thread running,
//     and none reads or writes memory that is not its own or reads a value
//     it never set;
//   - none of them changes what the run relies on: the working folder, the
//     standard descriptors, signal dispositions, the locale, the
//     environment.

#ifndef SPELLER_DICTIONARY_H
#define SPELLER_DICTIONARY_H

// The longest word, in bytes, that load stores and next_word hands over.
// The build, dictionaries/make-large.sh and the judge (judge/works.py) read
// this line as it stands.
constexpr int WORD_MAX = 45;

// Reads the word list at path.  A word is a run of bytes between the six
// white-space bytes of the "C" locale (tab, line feed, vertical tab, form
// feed, carriage return, space), stored as it is spelled, duplicates included;
// one longer than WORD_MAX bytes, which no text can yield, is skipped and not
// counted.  A NUL byte ends a word as it ends a C string, but the length
// counts every byte up to white space: "cat\0dog" is the word "cat".  False
// when the file cannot be opened, when any read of it fails, even one that a
// later read follows with success, or when memory runs out.  An empty list
// loads, with no word.
bool load(const char *path);

// True when some word that load stored equals word, the case of ASCII
// letters ignored; bytes 0x80 to 0xFF match only themselves.  word is a word
// of the text as next_word cuts it (scanner.h), 1 to WORD_MAX bytes and
// NUL-terminated, in the run's buffer, which check reads and never writes;
// no byte past its NUL is check's, and word is valid for the call alone.
bool check(const char *word);

// The number of words that load stored.
unsigned int size();

// Releases all that load took, memory, descriptors and mappings alike;
// false when it could not.
bool unload();

#endif
