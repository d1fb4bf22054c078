#!/usr/bin/env python3
"""Tests of the rules' one table (judge/rules.py) against what names its
rules elsewhere: the guarded run's messages and the planted dictionaries'
"// Breaks:" lines.

    PYTHONPATH=. python3 judge/rules_test.py
"""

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


if __name__ == "__main__":
    sys.exit(unittest.main())
