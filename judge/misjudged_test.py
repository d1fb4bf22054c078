#!/usr/bin/env python3
"""Tests that planted_test.py's misjudged finds a verdict wrong wherever it
is: a rule missed or added, and a row placed nowhere, in another file of
the same name, beyond the file, or off the marked line.

    PYTHONPATH=. python3 judge/misjudged_test.py
"""

import unittest

from planted_test import misjudged

SOURCE = "judge/planted/prints.cc"


def verdict(rule, place, stem="prints"):
    return {"stem": stem, "holds": False,
            "broken": [{"rule": rule, "place": place}]}


class MisjudgedTest(unittest.TestCase):
    def test_verdicts(self):
        cases = [
            # The rule at the lines of a definition, with no line marked.
            ("holds", "prints", (), verdict("prints", f"{SOURCE}:9-13 (load)"),
             True),
            ("no place", "prints", (), verdict("prints", ""), False),
            # A file of the same name in another folder is not the source.
            ("a namesake's place", "prints", (),
             verdict("prints", f"other/{SOURCE}:9-13 (load)"), False),
            ("beyond the file", "prints", (),
             verdict("prints", f"{SOURCE}:90-93 (load)"), False),
            ("another rule", "prints", (),
             verdict("answers", f"{SOURCE}:9-13 (check)"), False),
            # A marked fault is placed at its very line by a report.
            ("the marked line", "memory", {12},
             verdict("memory", f"{SOURCE}:12"), True),
            ("another line", "memory", {12},
             verdict("memory", f"{SOURCE}:11"), False),
            ("a definition round the mark", "memory", {12},
             verdict("memory", f"{SOURCE}:9-13 (load)"), False),
            # A leak's row names unload's definition, which holds the mark.
            ("a leak", "unload", {12},
             verdict("unload", f"{SOURCE}:9-13 (unload)"), True),
            ("a sound one judged broken", "nothing", (),
             verdict("prints", f"{SOURCE}:9-13 (load)"), False),
            ("a sound one", "nothing", (),
             {"stem": "prints", "holds": True, "broken": []}, True),
        ]
        for name, rule, marks, entry, right in cases:
            with self.subTest(name):
                why = misjudged(SOURCE, rule, set(marks), 20, entry)
                self.assertEqual(why == "", right, why)


if __name__ == "__main__":
    unittest.main()
