"""What the reports of a judged run tell: the guarded run's own lines, the
sanitizers', valgrind's and the C library's, and a failing test's output,
each read for the rule it tells of (judge/rules.py) and for the lines worth
showing in a row."""

import codecs
import os
import re

import compare
import runs
from rules import MESSAGES, OPERATIONS, PREFIX, RULES, STRENGTH

# The lines of a report worth keeping: what went wrong and where, the
# guarded run's own but its figures.
FIGURES = "|".join(map(re.escape, runs.FIGURES))
REPORT_LINES = re.compile(
    rf"{re.escape(PREFIX)}(?!{FIGURES})|ERROR: \w+Sanitizer|"
    r"runtime error|SUMMARY:|"
    r"==\d+== +(Invalid|Conditional|Use of|Mismatched|\d[\d,]* bytes)|"
    r"definitely lost|multiple definition|undefined reference|error:|"
    r"left open|Failure$|^Expected|^Actual|^Value of|^Which is| printed |"
    r"exit status \d+, expected")


def harness_reports(report):
    """The guarded run's reports in report, as (rule, what it saw), in
    order."""
    found = []
    for line in report.splitlines():
        # What a dictionary wrote on standard error without a newline of
        # its own runs into the report that follows it.
        at = line.find(PREFIX)
        if at < 0:
            continue
        words, _, seen = line[at + len(PREFIX):].partition(": ")
        if words in MESSAGES:
            found.append((MESSAGES[words], seen))
    return found


def reported_rule(report, printed=()):
    """The rule that a report of the guarded run, a sanitizer, valgrind or
    the C library tells of, or what the source was seen to print on its
    own, its lines printed; None when it tells of none."""
    said = {rule for rule, _ in harness_reports(report)}
    if said:
        return min(said, key=STRENGTH.index)
    # The strongest rule first: valgrind goes on after an error of memory
    # and reports the leaks at exit too.
    for rule in STRENGTH:
        pattern = RULES[rule].reports
        if pattern and re.search(pattern, report):
            return rule
    if any(line in report for line in printed):
        return "prints"
    return None


# A test's words on a run whose output or status was not the one due, as
# both_print of testing/speller/speller_test_support.h says them: what it
# printed, its status and standard error, and what was due.
LITERAL = r'"(?:[^"\\]|\\.)*"'
NOT_DUE = re.compile(rf" printed ({LITERAL}) with status (\d+) and on "
                     rf"standard error ({LITERAL}), not ({LITERAL}) with "
                     rf"status (\d+)")


def unquoted(literal):
    """The bytes of a string as the test printed it, in C's escapes."""
    return codecs.escape_decode(literal[1:-1].encode("latin-1"))[0]


def compared_rule(out):
    """The rule that the difference between the run that a test's output
    shows and the one that was due breaks (compare.compare), or None."""
    m = NOT_DUE.search(out)
    if not m:
        return None
    printed, status, err, due, due_status = m.groups()
    ours = runs.Outcome(unquoted(printed), unquoted(err), int(status), False,
                        [])
    theirs = runs.Outcome(unquoted(due), b"", int(due_status), False, [])
    found = compare.compare(theirs, ours)
    return found and found[0]


def test_rule(test, out, printed=(), written=False):
    """The rule that the output of a failing test of the suite tells of;
    written, whether check is known to write its word."""
    rule = reported_rule(out, printed)
    if rule:
        return rule
    status = re.search(r"with status (\d+)", out)
    if status and int(status.group(1)) > 128 or "killed by SIG" in out:
        return "ends"
    for name, r in RULES.items():
        if r.test_output and re.search(r.test_output, out):
            return name
    # A count of words that differs, or a word printed in other letters.
    # Another status is load's answer or the run's, not a crash, which the
    # status of a signal tells above.
    rule = compared_rule(out)
    if rule in ("size", "word-written"):
        return rule
    for name, r in RULES.items():
        if r.test_names and re.search(r.test_names, test):
            return name
    # Other words printed, where check is known to write its word, are
    # that write's doing: the run prints the word that check was given.
    return "word-written" if written else "answers"


def operation_named(report):
    """The operation that the guarded run names in its first report that
    names one: the call under way when it was stopped, or one that changed
    the process, printed, or left a file or a process; or None."""
    for _, seen in harness_reports(report):
        first = re.match(r"\w+", seen)
        if first and first.group(0) in OPERATIONS:
            return first.group(0)
    return None


def stopped_at(report):
    """The guarded run's own words on where it was stopped."""
    for rule, seen in harness_reports(report):
        if rule == "timeout":
            call, _, where = seen.partition(", ")
            return f"{call} did not return" + (f" {where}" if where else "")
    return "did not return from a call"


def important(report, copy, given):
    """The lines of a report that say what went wrong and where, each once,
    the process ids and addresses aside: its error lines, and its stack
    frames in the source judged, whose copy's path is given back as the
    path given."""
    name = os.path.basename(copy)
    kept, seen = [], set()
    for line in report.replace(copy, given).splitlines():
        line = line.strip()
        frame = re.match(r"(#\d+ |==\d+== +(at|by) )", line)
        if frame and name not in line and given not in line:
            continue
        if not frame and not REPORT_LINES.search(line):
            continue
        line = re.sub(r" \(BuildId: \w+\)|\(/[^ )]*\+0x[0-9a-f]+\)", "",
                      line)
        line = re.sub(r"0x[0-9a-f]{6,}", "0x…", line)
        key = re.sub(r"==\d+==|0x…", "", line)
        if key not in seen:
            seen.add(key)
            kept.append(line[:200])
    return kept[:8]
