#!/usr/bin/env python3
"""Tests of the benchmark's report: a part of a run within the noise, the
table fitted to the terminal's width, and a quick pass that judges nothing.

    PYTHONPATH=. python3 bench/report_test.py
"""

import re
import unittest

import report
from pylib.measure import Ratio

NEGATIVE = re.compile(r"-\d")
STAMP = "Processor time of each child, measured by `python3 bench/run.py`."


def shown(rows, said=None, most=80):
    """The results file's table and the terminal's lines of rows."""
    notes = report.notes(rows, said)
    return (report.markdown(rows, notes, STAMP),
            report.plain(rows, notes, STAMP, most))


class NoiseTest(unittest.TestCase):
    def test_a_part_below_zero_is_said_in_words(self):
        cases = [
            # Above zero in every round: its figure stands.
            ("above zero", [0.02, 0.03, 0.04], False),
            # A quartile at zero exactly does not reach below it.
            ("lower quartile at zero", [0.0, 0.0, 0.01], False),
            # The median above zero, but a quarter of the rounds below.
            ("lower quartile below zero", [-0.06, -0.01, 0.03, 0.04, 0.05],
             True),
            ("median below zero", [-0.05, -0.02, 0.01], True),
            # The parts, each measured alone, add up to more than the run
            # in every round.
            ("every round below zero", [-0.21, -0.20, -0.14], True),
        ]
        for name, shares, noise in cases:
            with self.subTest(name):
                rows, drawn = report.part_rows(
                    "breakdown", "untimed", 0.1,
                    {report.REST: Ratio(shares)})
                markdown, plain = shown(rows)
                flat = " ".join(" ".join(plain).split())
                self.assertEqual(drawn[report.REST] is None, noise)
                for text in (markdown, flat):
                    self.assertEqual(f": {report.NOISE}" in text, noise)
                    self.assertEqual(report.NOISY in text, noise)
                    self.assertIsNone(NEGATIVE.search(text), text)


def fixture():
    """Rows of the kinds a run has: parts under a shared label, one within
    the noise, floors with targets, a row of another count of rounds, and
    memory rows with a spread of their own and no ratio."""
    def spread(low, high):
        return Ratio([low, (low + high) / 2, high])
    rows, _ = report.part_rows("breakdown", "timed", 1.402, {
        "start-up, load, size, unload": spread(0.02, 0.03),
        "samples, two a word": spread(0.86, 0.90),
        report.REST: spread(-0.21, -0.14)})
    rows += [
        report.row("breakdown", "timed speller, the Bible", "1.402 s",
                   "floor: scan and two samples a word 1.274 s",
                   spread(1.08, 1.13), "timed/floor"),
        report.row("breakdown", report.AA, "1.395 s", "timed speller 1.402 s",
                   spread(0.99, 1.01), "a/a"),
        report.row("breakdown", "printing, the Bible, in process: the "
                   "output's error flag read after each word", "0.9 ms",
                   "without the read 0.9 ms", Ratio([1.0] * 9)),
        report.row("stairs", "stairgen, height 3000", "36.8 ms",
                   "floor: putchar, locking left to the caller 38.0 ms",
                   spread(0.96, 0.99), "stairgen/putchar"),
        report.Row("memory", "untimed speller, the Bible with the large "
                   "list (166083 words): bytes a word", "68.5 bytes",
                   spread="68.0 to 68.8", rounds="3"),
    ]
    return rows


class WidthTest(unittest.TestCase):
    def test_every_line_fits_and_keeps_its_words(self):
        rows = fixture()
        cases = [
            # The widest a line may be, on a terminal however wide.
            ("widest", 100),
            ("a common terminal", 80),
            # Too narrow for the columns: each row's figures go under it.
            ("narrow", 50),
            # The narrowest width that terminal.width() gives.
            ("narrowest", 20),
        ]
        for name, most in cases:
            with self.subTest(name):
                _, plain = shown(rows, most=most)
                long = [line for line in plain if len(line) > most]
                self.assertEqual(long, [])
                text = "\n".join(plain)
                words = {w.strip(";,:") for w in text.split()}
                for r in rows:
                    # A figure and its unit, or a spread's two ends, stay
                    # on one line.
                    for cell in (r.figure, r.ratio, r.spread):
                        self.assertIn(cell, text)
                    for word in (r.what + " " + r.against).split():
                        self.assertIn(word.strip(";,:"), words)

    def test_a_row_of_another_count_says_its_rounds(self):
        _, plain = shown(fixture(), most=100)
        text = " ".join(" ".join(plain).split())
        self.assertIn("breakdown, 3 rounds", text)
        self.assertIn("after each word (9 rounds)", text)


class QuickTest(unittest.TestCase):
    def test_a_quick_pass_judges_nothing(self):
        missed = report.row("stairs", "stairgen, height 3000", "30.0 ms",
                            "floor: putchar 20.0 ms", Ratio([1.4, 1.5, 1.6]),
                            "stairgen/putchar")

        def aa(ratios):
            return report.row("breakdown", report.AA, "1.000 s",
                              "timed speller 1.000 s", Ratio(ratios), "a/a")
        cases = [
            # A run whose A/A row is in band judges its targets...
            ("judged", [aa([0.99, 1.0, 1.01]), missed], False, True),
            # ...but not after a quick pass, whatever the A/A row says.
            ("quick, A/A in band", [aa([0.99, 1.0, 1.01]), missed], True,
             False),
            ("quick, A/A out of band", [aa([1.05, 1.06, 1.07]), missed], True,
             False),
            ("quick, no A/A row", [missed], True, False),
        ]
        for name, rows, quick, judged in cases:
            with self.subTest(name):
                rows, said = report.ruled(rows, quick)
                markdown, plain = shown(rows, said)
                text = "\n".join(plain)
                self.assertEqual("| met |" in markdown, judged)
                self.assertEqual("target <= 1.05: missed" in text, judged)
                self.assertEqual(bool(report.missed(rows)), judged)
                self.assertNotIn("no verdict", markdown + text)
                self.assertEqual(report.QUICK in markdown, quick)
                self.assertIn("target <= 1.05", text)


if __name__ == "__main__":
    unittest.main()
