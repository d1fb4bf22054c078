#!/usr/bin/env python3
"""Tests of what the judge knows of a source: the names it gives sources
(source.stem_of, source.stems_of) and the lines it names as an operation's
definition (Source.defined).

    PYTHONPATH=. python3 judge/source_test.py
"""

import os
import sys
import tempfile
import unittest

import source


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
                self.assertEqual(source.stem_of(given), stem)

    def test_stems_of_many_sources_differ(self):
        cases = [
            # Sources of one name in two folders.
            ("same name", ["a/mine.cc", "b/mine.cc"], ["mine", "mine_2"]),
            # Two names that give one stem, and a third that takes the
            # numbered stem's name already.
            ("same stem", ["my dict.cc", "my_dict.cc", "my_dict_2.cc"],
             ["my_dict", "my_dict_2", "my_dict_2_2"]),
        ]
        for name, paths, stems in cases:
            with self.subTest(name):
                self.assertEqual(source.stems_of(paths), stems)


class DefinedTest(unittest.TestCase):
    def test_the_lines_of_a_definition(self):
        text = "\n".join([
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
                f.write(text)
            s = source.Source("mine.cc", "mine", None)
            s.copy = path
            cases = [("check", "mine.cc:4-11"), ("size", "mine.cc:12-12"),
                     ("unload", "")]
            for function, place in cases:
                with self.subTest(function):
                    self.assertEqual(s.defined(function), place)


if __name__ == "__main__":
    sys.exit(unittest.main())
