#!/usr/bin/env python3
"""Tests of the judge's estimates of the time left (progress.Progress).

    PYTHONPATH=. python3 judge/progress_test.py
"""

import sys
import unittest
from unittest import mock

import progress


class ProgressTest(unittest.TestCase):
    def test_an_estimate_grows_only_with_a_word_why(self):
        said = []
        now = [0.0]
        with mock.patch.object(progress, "say", said.append), \
                mock.patch.object(progress.time, "monotonic",
                                  lambda: now[0]):
            p = progress.Progress()
            p.part("runs", 10)
            # Each step: seconds since the start, then the runs done by
            # then; the first 5 runs foretell 10 s more, the next four
            # come sooner, and the last far later.
            for at, done in ((10, 5), (16, 8), (21, 9), (60, 9)):
                now[0] = at
                p.count("runs", done, 10)
        lefts = [float(line.split("about ")[1].split(" s")[0])
                 for line in said]
        self.assertEqual(lefts[:3], [10, 4, 1])
        # Far slower than foreseen: the estimate grows, and says why.
        self.assertGreater(lefts[3], lefts[2])
        self.assertIn("slower than foreseen", said[3])
        self.assertNotIn("slower than foreseen", " ".join(said[:3]))


if __name__ == "__main__":
    sys.exit(unittest.main())
