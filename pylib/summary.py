"""speller's summary as the tools read it: the words it says the dictionary
holds, and its output with the processor times masked, which differ from
run to run.  TIMES is a copy of the expression whose home is mask_times
in testing/speller/speller_test_support.h."""

import re

TIMES = re.compile(rb"(TIME IN [A-Za-z]+: +)[0-9]+\.[0-9]{2}\n")
SIZE_LINE = re.compile(rb"WORDS IN DICTIONARY: +(\d+)")


def masked(out):
    """out, speller's output as bytes, with every time 0.00."""
    return TIMES.sub(rb"\g<1>0.00\n", out)


def words_in_dictionary(out):
    """The count of the summary's "WORDS IN DICTIONARY" line of out, as
    bytes, or None where it has none."""
    m = SIZE_LINE.search(out)
    return int(m.group(1)) if m else None
