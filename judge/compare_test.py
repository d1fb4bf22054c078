#!/usr/bin/env python3
"""Tests of how the judge tells two runs apart (compare.compare) and shows
the lines where they differ (compare.differing_lines).

    PYTHONPATH=. python3 judge/compare_test.py
"""

import sys
import unittest

import compare
from runs import Outcome

HEAD = b"\nMISSPELLED WORDS\n\n"
SUMMARY = (b"\nWORDS MISSPELLED:     1\nWORDS IN DICTIONARY:  7\n"
           b"WORDS IN TEXT:        3\nTIME IN load:         0.01\n"
           b"TIME IN check:        0.00\nTIME IN size:         0.00\n"
           b"TIME IN unload:       0.00\nTIME IN TOTAL:        0.01\n\n")
TEXT = b"A cat vry\n"


def run(out, status=0, err=b"", hung=None, left=(), timed_out=False):
    return Outcome(out, err, status, timed_out, list(left), hung)


class CompareTest(unittest.TestCase):
    def test_rules(self):
        project = run(HEAD + b"vry\n" + SUMMARY)
        cases = [
            # The same but for the times: no difference.
            ("times alone", run(HEAD + b"vry\n" +
                                SUMMARY.replace(b"0.01", b"0.07")), None),
            # A call that did not return is a hang, whatever else.
            ("hung", run(b"", 143, hung="check"), "timeout"),
            # A run stopped at its bound, its output the same so far.
            ("timed out", run(HEAD + b"vry\n", 137, timed_out=True),
             "timeout"),
            ("killed", run(HEAD, 134), "ends"),
            # exit(0) in unload: the same status, the summary missing.
            ("cut short", run(HEAD + b"vry\n"), "ends"),
            # The final newline alone missing is an output cut short too.
            ("the final newline missing", run(HEAD + b"vry\n" + SUMMARY[:-1]),
             "ends"),
            # One newline more at the end is an empty line that the
            # dictionary printed.
            ("a newline more at the end", run(HEAD + b"vry\n" + SUMMARY +
                                              b"\n"), "prints"),
            # A line that is no word of the text is the dictionary's own.
            ("prints on standard output",
             run(HEAD + b"checking\nvry\n" + SUMMARY), "prints"),
            ("prints on standard error",
             run(HEAD + b"vry\n" + SUMMARY, err=b"loading\n"), "prints"),
            ("other status", run(HEAD + b"vry\n" + SUMMARY, 1), "ends"),
            ("size alone", run(HEAD + b"vry\n" + SUMMARY.replace(
                b"DICTIONARY:  7", b"DICTIONARY:  6")), "size"),
            # A word of the text listed that the project's does not list.
            ("other words", run(HEAD + b"cat\nvry\n" + SUMMARY), "answers"),
            ("a word missing", run(HEAD + SUMMARY), "answers"),
            # The untimed run ends with its words: the last one missing
            # is an answer, not an output cut short.
            ("the last word missing, untimed", run(HEAD), "answers",
             run(HEAD + b"vry\n")),
            # Without its final newline the untimed run's last word is cut.
            ("the final newline missing, untimed", run(HEAD + b"vry"), "ends",
             run(HEAD + b"vry\n")),
            # The same words in other letters: check wrote its word.
            ("respelled", run(HEAD + b"VRY\n" + SUMMARY), "word-written"),
            ("left a file", run(HEAD + b"vry\n" + SUMMARY,
                                left=["left 'x' in its working folder"]),
             "leaves"),
        ]
        for name, ours, rule, *theirs in cases:
            with self.subTest(name):
                found = compare.compare(theirs[0] if theirs else project,
                                        ours, TEXT)
                self.assertEqual(found and found[0], rule, found)


class DifferingLinesTest(unittest.TestCase):
    def test_a_missing_line_is_one_line_of_the_diff(self):
        # One word missing near the top shows as that word alone, not as
        # every later line shifted by one.
        words = b"".join(b"w%d\n" % n for n in range(20))
        lines = compare.differing_lines(
            run(HEAD + words + SUMMARY),
            run(HEAD + words.replace(b"w3\n", b"") + SUMMARY))
        self.assertEqual(lines[1:], ["- 'w3'"])

    def test_many_lines_are_cut(self):
        lines = compare.differing_lines(
            run(b"".join(b"a%d\n" % n for n in range(10))),
            run(b"".join(b"b%d\n" % n for n in range(10))), most=4)
        self.assertEqual(len(lines), 6)
        self.assertEqual(lines[-1], "and 16 more")


if __name__ == "__main__":
    sys.exit(unittest.main())
