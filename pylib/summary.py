"""speller's output as the tools read it: the words its summary says the
dictionary holds, its output with the processor times masked, which
differ from run to run, and the first words of its own messages.  TIMES
is a copy of the expression whose home is mask_times in
testing/speller/speller_test_support.h."""

import re

TIMES = re.compile(rb"(TIME IN [A-Za-z]+: +)[0-9]+\.[0-9]{2}\n")
SIZE_LINE = re.compile(rb"WORDS IN DICTIONARY: +(\d+)")
# The heading of the words it lists, and its summary's lines.
HEADING = b"MISSPELLED WORDS"
SUMMARY_LINE = re.compile(rb"(WORDS [A-Z ]+|TIME IN [A-Za-z]+):.*")
# How each of speller's messages begins, as speller(1) lists them.
MESSAGES = ("Usage: ", "Could not ", "Error reading ")


def masked(out):
    """out, speller's output as bytes, with every time 0.00."""
    return TIMES.sub(rb"\g<1>0.00\n", out)


def words_in_dictionary(out):
    """The count of the summary's "WORDS IN DICTIONARY" line of out, as
    bytes, or None where it has none."""
    m = SIZE_LINE.search(out)
    return int(m.group(1)) if m else None
