#!/usr/bin/env python3
"""Tests of the shrinking of a mismatch (fuzz.shrink), against a pair whose
runs are computed here rather than run.

    PYTHONPATH=. python3 judge/fuzz_test.py
"""

import re
import sys
import time
import unittest

import fuzz
from runs import Outcome

HEAD = b"\nMISSPELLED WORDS\n\n"


class FakePair:
    """A pair whose project's run lists the text's words that the list
    lacks, the case of letters ignored, and whose judged run also lists
    those that fault says it gets wrong, after what prints gives for the
    text, each run taking pause seconds."""

    def __init__(self, fault, pause=0, prints=lambda text: b""):
        self.fault, self.pause, self.prints = fault, pause, prints
        self.runs = 0

    def run(self, folder, words, text):
        self.runs += 1
        time.sleep(self.pause)
        known = {w.lower() for w in words.split()}
        found = re.findall(rb"[A-Za-z']+", text)
        theirs = [w for w in found if w.lower() not in known]
        ours = [w for w in found
                if w.lower() not in known or self.fault(known, w)]
        return (Outcome(HEAD + b"".join(w + b"\n" for w in theirs), b"", 0,
                        False, []),
                Outcome(HEAD + self.prints(text) +
                        b"".join(w + b"\n" for w in ours), b"", 0, False, []))


LIST = b"".join(b"w%d\n" % n for n in range(40)) + b"cat\n"
TEXT = b" ".join(b"x%d" % n for n in range(30)) + b" Cat, w7 dog.\n"


class ShrinkTest(unittest.TestCase):
    def test_shrinks_to_the_words_that_show_the_rule(self):
        cases = [
            # Any known word in capitals is missed: one word of each is
            # left.
            ("a word of the text", lambda known, w: w[:1].isupper(),
             (b"cat\n", b"Cat, ")),
            # A word is missed only while the list holds w7 too: both
            # words of the list stay.
            ("two words of the list",
             lambda known, w: w == b"Cat" and b"w7" in known,
             (b"w7\ncat\n", b"Cat, ")),
            # Without dog the run prints a line of its own, which is
            # another rule's: dog stays.
            ("the same rule alone", lambda known, w: w[:1].isupper(),
             (b"cat\n", b"Cat, dog.\n"),
             lambda text: b"" if b"dog" in text else b"checking\n"),
        ]
        for name, fault, small, *prints in cases:
            with self.subTest(name):
                pair = FakePair(fault, 0, *prints)
                self.assertEqual(fuzz.shrink(pair, None, LIST, TEXT,
                                             "answers"), small)

    def test_stops_within_its_budget(self):
        # A mismatch that no smaller case shows again, as a flaky one: the
        # pieces are tried ever fewer at a time, thousands of runs, unless
        # the budget stops them.
        words = b"".join(b"w%d\n" % n for n in range(3000))
        text = b" ".join(b"v%d" % n for n in range(3000)) + b"\n"
        cases = [
            # The runs alone bound it, which it runs up to.
            ("runs", None, 0, fuzz.SHRINK_RUNS // 2, fuzz.SHRINK_RUNS),
            # Slow runs: the seconds given bound it first, however slow
            # the machine.
            ("seconds", 0.2, 0.02, 1, 12),
        ]
        for name, seconds, pause, least, most in cases:
            with self.subTest(name):
                pair = FakePair(lambda known, w: False, pause)
                fuzz.shrink(pair, None, words, text, "answers", seconds)
                self.assertLessEqual(pair.runs, most)
                self.assertGreaterEqual(pair.runs, least)

if __name__ == "__main__":
    sys.exit(unittest.main())
