#!/usr/bin/env python3
"""Tests of the rules' one table (judge/rules.py) against what names its
rules elsewhere: the guarded run's messages, the planted dictionaries'
"// Breaks:" lines and the suite's tests that it names.

    PYTHONPATH=. python3 judge/rules_test.py
"""

import glob
import os
import re
import sys
import unittest

import rules


class TableTest(unittest.TestCase):
    def test_every_rule_named_is_a_rule(self):
        planted = rules.planted()
        named = [
            # The harness's messages, which the judge reads as their rules.
            ("harness_messages.h", {r for r, _ in rules.harness_messages()}),
            # The planted dictionaries, but the sound ones.
            ("judge/planted", set(planted) - {"nothing"}),
        ]
        for where, found in named:
            with self.subTest(where):
                self.assertTrue(found, f"no rule named in {where}")
                self.assertLessEqual(found, set(rules.RULES))

    def test_every_rule_is_planted(self):
        # A rule that no planted dictionary breaks is one whose finding
        # judge/planted_test.py never tries.
        planted = rules.planted()
        for rule in rules.RULES:
            with self.subTest(rule):
                self.assertIn(rule, planted)

    def test_every_test_named_is_a_test(self):
        # The suite's tests that the table names by a pattern of their
        # names, which a test renamed would leave matching nothing: the
        # gtest tests of speller/ and the tests that checks/ adds.
        root = rules.ROOT
        names = set()
        for path in glob.glob(os.path.join(root, "speller", "*_test.cc")):
            with open(path) as f:
                names |= set(re.findall(r"^TEST(?:_F|_P)?\(\w+, (\w+)\)",
                                        f.read(), re.M))
        with open(os.path.join(root, "checks", "CMakeLists.txt")) as f:
            names |= set(re.findall(r"^ *add_valgrind_runs\(\S*?(\w+) ",
                                    f.read(), re.M))
        for rule, r in rules.RULES.items():
            if r.test_names:
                with self.subTest(rule):
                    self.assertTrue(any(re.search(r.test_names, n)
                                        for n in names), r.test_names)


if __name__ == "__main__":
    sys.exit(unittest.main())
