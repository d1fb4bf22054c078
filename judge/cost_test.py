#!/usr/bin/env python3
"""Tests of how the judge words and draws its timing (judge/cost.py), on
figures made up for each case rather than measured.

    PYTHONPATH=. python3 judge/cost_test.py
"""

import importlib.util
import os
import tempfile
import unittest
from unittest import mock

import cost
from pylib import measure

ROUNDS = 5
# Seconds of each figure of a dictionary like the project's.
PROJECT = {"load": 0.018, "check": 0.040, "check_word": 5e-8, "size": 1e-9,
           "unload": 0.010, "clock": 4.4e-7, "timed": 1.0, "untimed": 0.077,
           "empty": 0.028}
# Peak kilobytes: the Bible with the large list, an empty text with it, an
# empty text with an empty list.
PROJECT_PEAKS = (12264, 12264, 1668)
WORDS = 143091


def groups(yours, peaks, project):
    """The timing and memory groups of a run that measured yours and
    peaks for the dictionary, PROJECT with project and PROJECT_PEAKS for
    the project's and its copy, each round a hair apart so that quartiles
    differ."""
    timing_group = measure.Group("mine, time", {})
    memory_group = measure.Group("mine, memory", {}, runs=0)

    def series(value):
        return [value * (1 + 0.001 * i) for i in range(ROUNDS)]
    project = {**PROJECT, **project}
    for who, figures in (("project", project), ("copy", project),
                         ("yours", {**project, **yours})):
        ops = {f: series(figures[f]) for f in cost.FIGURES}
        timing_group.times[f"{who} operations"] = {measure.CPU: series(0.1),
                                                   **ops}
        for run in ("timed", "untimed", "empty"):
            if who != "copy" or run == "timed":
                timing_group.times[f"{who} {run}"] = {
                    measure.CPU: series(figures[run])}
    for who, kb in (("project", PROJECT_PEAKS), ("yours", peaks)):
        for name, value in zip(("large list", "large list, empty text",
                                "empty list, empty text"), kb):
            memory_group.peaks[f"{who} memory, {name}"] = [value] * ROUNDS
    return timing_group, memory_group


def rows(yours=None, peaks=PROJECT_PEAKS, project=None):
    timing_group, memory_group = groups(yours or {}, peaks, project or {})
    return cost.rows(timing_group, memory_group,
                       {None: WORDS, "mine": WORDS}, "mine")


class MemoryTest(unittest.TestCase):
    def test_peak_beyond_the_list(self):
        cases = [
            # A smaller list and a peak smaller with it: nothing to explain.
            ("smaller alike", (10808, 10804, 2672), None),
            # Checking the text adds 20 MB, a smaller list beside it.
            ("grows with the text", (30000, 9000, 1668),
             "its memory grows with the text"),
            # A few pages more over the text are the allocator's noise.
            ("noise", (10908, 10804, 2672), None),
            # A big table taken whatever the list, the list's own smaller.
            ("before any list", (40000, 40000, 35000),
             "its memory before any list or text is bigger"),
        ]
        for name, peaks, why in cases:
            with self.subTest(name):
                by = {r.key: r for r in rows(peaks=peaks)}
                found = cost.beyond_list(by)
                self.assertEqual(found and found[0], why)
                summary = cost.summary(list(by.values()))
                if why:
                    self.assertIn(why, summary)
                    self.assertNotRegex(summary, r"smaller(;|$)")


class WordsTest(unittest.TestCase):
    def test_summary_names_the_process_first_then_untimed_then_timed(self):
        summary = cost.summary(rows({"check": 0.09, "check_word": 1.1e-7,
                                       "untimed": 0.14, "timed": 1.05}))
        places = [summary.index(name) for name in
                  ("load:", "check a word: 2.2 times slower", "size:",
                   "unload:", "the untimed run: 1.8 times slower",
                   "the timed run: 5% slower")]
        self.assertEqual(places, sorted(places))

    def test_a_figure_of_zero_has_a_ratio(self):
        # size less the clock's cost can come to nothing.
        cases = [("yours", {"size": 0.0}, {}, 0.0,
                  "faster, its figure being zero"),
                 ("the project's", {"size": 1e-9}, {"size": 0.0},
                  float("inf"), "slower, the project's figure being zero"),
                 ("both", {"size": 0.0}, {"size": 0.0}, 1.0,
                  cost.NO_DIFFERENCE)]
        for name, yours, project, ratio, words in cases:
            with self.subTest(name):
                size, = [r for r in rows(yours, project=project)
                         if r.key == "size"]
                self.assertEqual(size.ratio.median, ratio)
                self.assertEqual(size.words, words)

    def test_table_fits_the_terminal(self):
        # Words too long to stand beside a row, at every width.
        rs = rows({"size": 0.0, "load": 2.5, "untimed": 40.0},
                  peaks=(300000, 9000, 1668))
        for columns in (100, 80, 40):
            with self.subTest(columns=columns), mock.patch.dict(
                    os.environ, {"COLUMNS": str(columns)}):
                lines = cost.table({"mine": rs}, ROUNDS)
                self.assertLessEqual(max(map(len, lines)), columns)
                text = " ".join(" ".join(lines).split())
                for r in rs:
                    self.assertIn(" ".join(r.words.split()), text)


class DrawTest(unittest.TestCase):
    # A package build has no matplotlib, which only the picture needs.
    @unittest.skipIf(importlib.util.find_spec("matplotlib") is None,
                     "matplotlib, which draws the timing, is missing")
    def test_draws(self):
        cases = [("like the project's", {}, PROJECT_PEAKS),
                 # Nothing of a run left beside its operations, and a peak
                 # all of the text.
                 ("all operations", {"untimed": 0.01}, (30000, 0, 0))]
        with tempfile.TemporaryDirectory() as scratch:
            for name, yours, peaks in cases:
                with self.subTest(name):
                    path = os.path.join(scratch, "timing.png")
                    cost.draw({"mine": rows(yours, peaks),
                                 "other": rows()}, path)
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main()
