"""The rules that the judge holds a dictionary to, in one table: for each,
its words, dictionary.h's where the header states it (all but build and
timeout, which the judge adds: one file that builds, and calls that
return), the operation whose definition
places a row that no report places, and what reports it: the guarded run's
messages (judge/harness_messages.h, read here), the lines of the
sanitizers, valgrind and the C library, and the suite's tests.  The rules
run from the strongest evidence to the weakest; the planted dictionaries
that break each are those of judge/planted/ whose first line names it.

    PYTHONPATH=. python3 judge/rules.py    prints the table in Markdown
"""

import dataclasses
import glob
import os
import re

from pylib import summary
from pylib.tree import ROOT

# The four operations of dictionary.h, in the order of a run.
OPERATIONS = ("load", "check", "size", "unload")
HARNESS = os.path.join(ROOT, "judge", "harness_messages.h")
PLANTED = os.path.join(ROOT, "judge", "planted")


@dataclasses.dataclass(frozen=True)
class Rule:
    words: str
    # The operation that the rule is about, or None.
    operation: str = None
    # What a line of a sanitizer's, valgrind's or the C library's report
    # matches when it tells of the rule.
    reports: str = None
    # What the output of a failing test of the suite matches, and what the
    # name of a test made for the rule matches.
    test_output: str = None
    test_names: str = None


# How what the fault library (testing/shared/fault_injection.c) writes on
# standard error begins, and speller's own messages, and an empty line:
# none of them is a dictionary's printing.
FAULT_LIBRARY = ("fault not reached", "read through mmap", "clock read",
                 r"\d+ writes", "descriptor")
NOT_PRINTED = "|".join(FAULT_LIBRARY + tuple(map(re.escape, summary.MESSAGES))
                       + (r"\\n",))

RULES = {
    "build": Rule(
        "one C++ source that includes dictionary.h and defines load, check, "
        "size and unload, and nothing the run defines"),
    "memory": Rule(
        "none of them reads or writes memory that is not its own or reads a "
        "value it never set",
        # An abort's and a leak's reports are AddressSanitizer's too.
        reports=r"ERROR: AddressSanitizer: (?!ABRT )|runtime error|"
                r"Invalid (read|write|free)|"
                r"Conditional jump|Use of uninitialised|Mismatched free|"
                r"uninitialised value|double free|free\(\): invalid|"
                r"malloc\(\): |corrupted (size|double-linked)|munmap_chunk"),
    "word-written": Rule(
        "check: word is the run's buffer, which check reads and never writes",
        operation="check"),
    "read-past-nul": Rule("check: no byte past its NUL is check's",
                          operation="check"),
    "word-kept": Rule("check: word is valid for the call alone",
                      operation="check"),
    "timeout": Rule(
        "each call of load, check, size and unload returns: one still "
        "running after its bound, many times the project's slowest call of "
        "the same operation on the same work, has hung; so has a test that "
        "outlives its bound, scaled from the source's pace"),
    "state": Rule(
        "none of them changes what the run relies on: the working folder, "
        "the standard descriptors, signal dispositions, the locale, the "
        "environment"),
    "ends": Rule(
        "none of them ends the program or lets an exception out",
        # A sanitizer's report of an abort is a crash's, with its stack.
        reports=r"AddressSanitizer: ABRT",
        # valgrind's runs in the suite fail on a run that ends wrongly.
        test_names=r"valgrind"),
    "leaves": Rule(
        "none of them writes a file or leaves a process or a thread "
        "running"),
    "load-answer": Rule("load: false when the file cannot be opened",
                        operation="load"),
    "read-error": Rule(
        "load: false when any read of the list fails, even one that a later "
        "read follows with success",
        operation="load", test_names=r"DictionaryFailsAtEveryOffset"),
    "prints": Rule(
        "none of them prints",
        # Standard error, or a standard error that a test names, holding
        # more than the fault library writes and speller's own messages,
        # or a line after one of valgrind's runs that ended as due and is
        # not valgrind's (the line that checks/valgrind_runs.sh writes).
        test_output=rf'(on standard error|Which is:) "(?!{NOT_PRINTED})'
                    r'[^"\\]|'
                    r"exit status (\d+), expected \1\n(?!==)\S"),
    "unload": Rule(
        "unload: releases all that load took, memory, descriptors and "
        "mappings alike",
        operation="unload",
        reports=r"LeakSanitizer|definitely lost|indirectly lost|"
                r"possibly lost|still reachable|in use at exit|"
                r"descriptor \d+ left open"),
    "size": Rule("size: the number of words that load stored",
                 operation="size"),
    "answers": Rule(
        "check: true when some word that load stored equals word, the case "
        "of ASCII letters ignored; bytes 0x80 to 0xFF match only themselves",
        operation="check"),
}
STRENGTH = tuple(RULES)
# A row of a later rule may be a consequence of an earlier one that the
# same source breaks, and goes into that row.
CONSEQUENCES = {
    "ends": {"memory", "word-written", "read-past-nul", "word-kept",
             "timeout", "state", "load-answer", "read-error"},
    "unload": {"timeout", "state", "ends"},
    "size": set(STRENGTH[:STRENGTH.index("size")]),
    "answers": set(STRENGTH[:STRENGTH.index("answers")]),
}


def harness_messages(path=HARNESS):
    """The guarded run's reports, as (rule, words), from its table."""
    with open(path) as f:
        return re.findall(r'^ +REPORT\(\w+, +"([\w-]+)", +"([^"]+)"\)',
                          f.read(), re.M)


def harness_prefix(path=HARNESS):
    """How each line of the guarded run's own begins."""
    with open(path) as f:
        return re.search(r'^#define HARNESS_PREFIX "([^"]+)"$', f.read(),
                         re.M).group(1)


MESSAGES = {words: rule for rule, words in harness_messages()}
PREFIX = harness_prefix()


# The first line of a planted dictionary, which names the rule it breaks,
# or "nothing".
BREAKS = re.compile(r"// Breaks: (\S+)$")


def planted_rule(path):
    """The rule that the planted dictionary at path breaks, as its first
    line names it, or None."""
    with open(path, errors="replace") as f:
        m = BREAKS.match(f.readline().rstrip("\n"))
    return m.group(1) if m else None


def planted():
    """The planted dictionaries that break each rule, by rule."""
    found = {}
    for path in sorted(glob.glob(os.path.join(PLANTED, "*.cc"))):
        rule = planted_rule(path)
        if rule:
            found.setdefault(rule, []).append(os.path.basename(path))
    return found


def markdown():
    """The table, a row for each rule."""
    messages, cases = {}, planted()
    for words, rule in MESSAGES.items():
        messages.setdefault(rule, []).append(f'"{words}"')
    lines = ["| rule | its words | operation | the guarded run | "
             "reports | tests | planted |",
             "| --- | --- | --- | --- | --- | --- | --- |"]
    for name, r in RULES.items():
        cells = [name, r.words, r.operation or "",
                 "; ".join(messages.get(name, [])),
                 f"`{r.reports}`" if r.reports else "",
                 " ".join(f"`{p}`" for p in (r.test_names, r.test_output)
                          if p),
                 ", ".join(cases.get(name, []))]
        lines.append("| " + " | ".join(c.replace("|", "\\|")
                                       for c in cells) + " |")
    return "\n".join(lines)


if __name__ == "__main__":
    print(markdown())
