#!/usr/bin/env python3
"""Tests of how the judge fits its rows to the terminal (report.rows,
report.terminal_lines, pylib/terminal.wrapped): no line wider than the
width, no word lost, each row's later lines under its first's words.

    PYTHONPATH=. python3 judge/report_test.py
"""

import os
import sys
import unittest
from unittest import mock

import report
from pylib import terminal
from source import Source

# A path with no space, longer than any line.
PATH = ("build-judge/cases/a_dictionary_with_a_long_name/read-past-nul/"
        "list_of_words_that_show_it")
CASE = (f"the list {PATH} (3 words: 'cat dog Genesis') and the text "
        f"{PATH}.txt: yours was killed by SIGSEGV\n"
        "  #0 0x… in check(char const*) judge/planted/reads_past_nul.cc:18:5\n"
        "guarded_check: check read past the NUL of its word: \"Genesis\"")


def judged():
    s = Source("judge/planted/reads_past_nul.cc", "reads_past_nul", None)
    s.notes.append("the fuzz was cut short, since the source hung on "
                   "a word that the project's checks at once")
    s.broken["read-past-nul"] = {
        "case": CASE, "place": "judge/planted/reads_past_nul.cc:18",
        "exact": True,
        "seen_by": ["the Bible on the large list, its word guarded (plain)",
                    "the Bible on the large list, its word guarded (ASan "
                    "and UBSan)", "the differential fuzz", "a fourth",
                    "a fifth"]}
    s.set_aside = True
    return s


def words(lines):
    """The words of lines, as one string with no spaces, so that a word
    broken across lines is found whole."""
    return "".join("".join(lines).split())


class RowsTest(unittest.TestCase):
    def test_rows_fit_and_keep_every_word(self):
        s = judged()
        given = [f"{s.stem} ({s.given})", s.notes[0], PATH, PATH + ".txt",
                 s.broken["read-past-nul"]["place"], "Genesis",
                 "and 2 more"] + s.broken["read-past-nul"]["seen_by"][:3]
        for columns in (60, 100):
            with self.subTest(columns=columns), mock.patch.dict(
                    os.environ, {"COLUMNS": str(columns)}):
                lines = report.terminal_lines([s], {})
                self.assertLessEqual(max(map(len, lines)), columns, lines)
                for text in given:
                    self.assertIn(words([text]), words(lines))

    def test_later_lines_hang_under_the_first(self):
        s = Source("mine.cc", "mine", None)
        s.broken["memory"] = {
            "case": "the Bible on the large list (ASan and UBSan):\n"
                    "  #0 0x… in check(char const*) mine.cc:18:5",
            "place": "mine.cc:18", "exact": True,
            "seen_by": ["the Bible on the large list", "the fuzz"]}
        with mock.patch.dict(os.environ, {"COLUMNS": "40"}):
            lines = report.rows(s)
        self.assertEqual(lines, [
            "  memory: none of them reads or writes",
            "          memory that is not its own or",
            "          reads a value it never set",
            "    case: the Bible on the large list",
            "          (ASan and UBSan):",
            # A line of the case that is indented keeps its later lines
            # under its own words.
            "        #0 0x… in check(char const*)",
            "        mine.cc:18:5",
            "    place: mine.cc:18",
            "    seen by: the Bible on the large",
            "             list; the fuzz"])


class WrappedTest(unittest.TestCase):
    def test_wrapped(self):
        cases = [
            # Short enough: one line.
            ("  note: ", "a b c", 20, ["  note: a b c"]),
            # Broken at spaces, the later lines under the first's words.
            ("  ", "one two three four five", 12,
             ["  one two", "  three four", "  five"]),
            # A word longer than the line is broken, not lost.
            ("x: ", "a" * 25, 20, ["x: " + "a" * 17, "   " + "a" * 8]),
            # No text: the head alone, without its trailing space.
            ("  note: ", "", 20, ["  note:"]),
        ]
        for head, text, most, lines in cases:
            with self.subTest(head=head, text=text):
                self.assertEqual(terminal.wrapped(head, text, most), lines)


if __name__ == "__main__":
    sys.exit(unittest.main())
