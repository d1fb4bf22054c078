#!/usr/bin/env python3
"""Tests of how the judge reads a report for its rule and its operation
(judge/reports.py), on real reports recorded in judge/recorded/, whose
README.md says how each was made.

    PYTHONPATH=. python3 judge/reports_test.py
"""

import os
import sys
import unittest

import reports

RECORDED = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        "recorded")


def recorded(name):
    with open(os.path.join(RECORDED, name), errors="replace") as f:
        return f.read()


class RuleTest(unittest.TestCase):
    def test_the_rule_of_a_report(self):
        cases = [
            # The sanitizers' and valgrind's errors of memory.
            ("asan_heap_buffer_overflow.txt", "memory"),
            ("ubsan_runtime_error.txt", "memory"),
            ("valgrind_uninitialised.txt", "memory"),
            # A leak's report carries an AddressSanitizer line too: unload's.
            ("lsan_leak.txt", "unload"),
            ("valgrind_definitely_lost.txt", "unload"),
            # An abort's report is a crash's, its stack AddressSanitizer's.
            ("asan_abrt_guarded.txt", "ends"),
            # An invalid read that a leak follows at exit is memory's: the
            # stronger evidence, whatever came later.
            ("valgrind_invalid_read_and_leak.txt", "memory"),
            # The guarded run's own words name the rule, over a sanitizer's
            # crash that the same read brought.
            ("guarded_past_nul_then_asan_segv.txt", "read-past-nul"),
            ("guarded_keeps_the_word.txt", "word-kept"),
            ("guarded_lowers_in_place.txt", "word-written"),
            ("guarded_prints_in_check.txt", "prints"),
            ("guarded_changes_folder.txt", "state"),
            ("guarded_keeps_descriptor.txt", "unload"),
            ("guarded_hang.txt", "timeout"),
            ("guarded_hang_asan.txt", "timeout"),
            # A failing test's output tells of no rule of its own.
            ("gtest_size_modulo.txt", None),
        ]
        for name, rule in cases:
            with self.subTest(name):
                self.assertEqual(reports.reported_rule(recorded(name)), rule)

    def test_every_report_of_the_guarded_run(self):
        # What unload wrote on standard error with no newline runs into the
        # report of the descriptor it left, which is read all the same.
        said = reports.harness_reports(
            recorded("guarded_glued_to_its_output.txt"))
        self.assertEqual(sorted(rule for rule, _ in said),
                         ["prints", "unload"])

    def test_the_rule_of_a_failing_test(self):
        cases = [
            # A line that the source was seen to print is its printing.
            ("gtest_prints_in_check.txt",
             "prints_in_check.SpellerTest.CommandLineAndFailurePaths",
             {"checking"}, False, "prints"),
            # Not yet seen printing: other words are other answers...
            ("gtest_prints_in_check.txt",
             "prints_in_check.SpellerTest.CommandLineAndFailurePaths",
             (), False, "answers"),
            # ...or, where check is known to write its word, that write's.
            ("gtest_prints_in_check.txt",
             "prints_in_check.SpellerTest.CommandLineAndFailurePaths",
             (), True, "word-written"),
            # An output that differs from the one due in its count alone.
            ("gtest_size_modulo.txt",
             "size_modulo.SpellerTest.ShippedDictionary", (), False, "size"),
            # valgrind's test that failed on blocks left at exit.
            ("valgrind_test_still_reachable.txt",
             "keeps_big_lists.valgrind_full_runs", (), False, "unload"),
            # A report in a test's output names its rule, whatever the test.
            ("asan_heap_buffer_overflow.txt", "mine.SpellerTest.WordLists",
             (), False, "memory"),
        ]
        for name, test, printed, written, rule in cases:
            with self.subTest(f"{name}, printed {sorted(printed)}, "
                              f"written {written}"):
                self.assertEqual(reports.test_rule(test, recorded(name),
                                                   printed, written), rule)


class OperationTest(unittest.TestCase):
    def test_where_the_guarded_run_was(self):
        hang = 'check did not return on the word "' + "x" * 45 + '"'
        cases = [
            # The call under way when the run was stopped, and its word.
            ("guarded_hang.txt", "check", hang),
            # The stack that the sanitizers print after it changes nothing.
            ("guarded_hang_asan.txt", "check", hang),
            # The operation that changed the run's state, or printed.
            ("guarded_changes_folder.txt", "load", None),
            ("guarded_prints_in_check.txt", "check", None),
            # A word seen, or a descriptor's number, is no operation.
            ("guarded_keeps_the_word.txt", None, None),
            ("guarded_keeps_descriptor.txt", None, None),
            ("asan_abrt_guarded.txt", None, None),
        ]
        for name, operation, stopped in cases:
            with self.subTest(name):
                report = recorded(name)
                self.assertEqual(reports.operation_named(report), operation)
                self.assertEqual(reports.stopped_at(report),
                                 stopped or "did not return from a call")


if __name__ == "__main__":
    sys.exit(unittest.main())
