#!/usr/bin/env python3
"""Tests of the judge's bounded runs: the name under which the project's
outcome is kept (runs.run_key) and the watch that tells a hung call from a
slow run (runs.Watch).

    PYTHONPATH=. python3 judge/runs_test.py
"""

import os
import sys
import tempfile
import unittest

import runs


class RunKeyTest(unittest.TestCase):
    def test_changes_with_the_files_and_the_feed(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "list")
            with open(path, "wb") as f:
                f.write(b"cat\n")
            argv = ["/bin/true", path]
            first = runs.run_key(argv, None, {})
            self.assertEqual(first, runs.run_key(argv, None, {}))
            self.assertNotEqual(first, runs.run_key(argv, b"x", {}))
            self.assertNotEqual(first, runs.run_key(
                argv, None, {"ASAN_OPTIONS": "x"}))
            with open(path, "wb") as f:
                f.write(b"cats\n")
            self.assertNotEqual(first, runs.run_key(argv, None, {}))


class WatchTest(unittest.TestCase):
    def test_hung_only_when_one_call_outlives_its_bound(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "progress")
            watch = runs.Watch({"load": 5, "check": 1}, path)

            def at(sequence, operation, now):
                with open(path, "wb") as f:
                    f.write(sequence.to_bytes(8, "little") +
                            operation.to_bytes(4, "little"))
                return watch.hung(now)

            # Calls that keep returning are never a hang, however long.
            self.assertIsNone(at(1, 2, 0.0))
            self.assertIsNone(at(3, 2, 10.0))
            self.assertIsNone(at(5, 2, 20.0))
            # Between calls the harness runs, not the dictionary.
            self.assertIsNone(at(6, 2, 30.0))
            self.assertIsNone(at(6, 2, 40.0))
            # One call of check past its bound of 1 s.
            self.assertIsNone(at(7, 2, 50.0))
            self.assertIsNone(at(7, 2, 50.9))
            self.assertEqual(at(7, 2, 51.1), "check")
            # load has a bound of its own.
            self.assertIsNone(at(9, 1, 60.0))
            self.assertIsNone(at(9, 1, 64.0))
            self.assertEqual(at(9, 1, 65.5), "load")


if __name__ == "__main__":
    sys.exit(unittest.main())
