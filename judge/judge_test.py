#!/usr/bin/env python3
"""Tests of the judge's own helpers: the names it gives sources, the lines
it names as an operation's definition, and its estimates of time left.

    python3 judge/judge_test.py
"""

import os
import sys
import tempfile
import unittest
from unittest import mock

import judge


class StemTest(unittest.TestCase):
    def test_any_name_gives_a_stem(self):
        cases = [
            ("mine.cc", "mine"),
            # A space, which a target's name cannot hold.
            ("my dict.cc", "my_dict"),
            # Accents dropped rather than the letter lost.
            ("wörter.cc", "worter"),
            ("a.b.cc", "a_b"),
            # Nothing left of the name but the extension's dot.
            ("日本.cc", "source"),
        ]
        for given, stem in cases:
            with self.subTest(given):
                self.assertEqual(judge.stem_of(given), stem)


class DefinedTest(unittest.TestCase):
    def test_the_lines_of_a_definition(self):
        source = "\n".join([
            "#include \"dictionary.h\"",  # 1
            "bool check(const char *word);",  # 2: a declaration alone
            "    return check(word) &&",  # 3: a call across lines
            "bool check(const char *word)",  # 4
            "{",  # 5
            "    const char *brace = \"}\"; // }",  # 6: braces in words
            "    if (word[0] == '}') {",  # 7
            "        calls++;",  # 8
            "    }",  # 9
            "    return brace != nullptr;",  # 10
            "}",  # 11
            "unsigned int size() { return 0; }",  # 12: on one line
        ]) + "\n"
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "mine.cc")
            with open(path, "w") as f:
                f.write(source)
            s = judge.Source("mine.cc", "mine")
            s.copy = path
            cases = [("check", "mine.cc:4-11"), ("size", "mine.cc:12-12"),
                     ("unload", "")]
            for function, place in cases:
                with self.subTest(function):
                    self.assertEqual(s.defined(function), place)


class ProgressTest(unittest.TestCase):
    def test_an_estimate_grows_only_with_a_word_why(self):
        said = []
        now = [0.0]
        with mock.patch.object(judge, "say", said.append), \
                mock.patch.object(judge.time, "monotonic", lambda: now[0]):
            progress = judge.Progress()
            progress.part("runs", 10)
            # Each step: seconds since the start, then the runs done by
            # then; the first 5 runs foretell 10 s more, the next four
            # come sooner, and the last far later.
            for at, done in ((10, 5), (16, 8), (21, 9), (60, 9)):
                now[0] = at
                progress.count("runs", done, 10)
        lefts = [float(line.split("about ")[1].split(" s")[0])
                 for line in said]
        self.assertEqual(lefts[:3], [10, 4, 1])
        # Far slower than foreseen: the estimate grows, and says why.
        self.assertGreater(lefts[3], lefts[2])
        self.assertIn("slower than foreseen", said[3])
        self.assertNotIn("slower than foreseen", " ".join(said[:3]))


if __name__ == "__main__":
    sys.exit(unittest.main())
