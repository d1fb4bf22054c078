"""A judged run's outcome against the project's on the same list and text:
the rule that a difference breaks and a sentence saying it, and the lines
that differ, shown as a short diff."""

import re

from processes import signal_name
from pylib import summary


def compare(theirs, ours, text=None):
    """How the judged run differs from the project's: None when it does
    not, else (rule, sentence).  text, the bytes of the text where known,
    tells the run's own words from lines that the dictionary printed."""
    if ours.hung:
        return "timeout", f"{ours.hung} did not return within its bound"
    if ours.timed_out:
        return "timeout", "did not end within its bound"
    a, b = theirs.masked(), ours.masked()
    name = signal_name(ours.status)
    if name and not signal_name(theirs.status):
        return "ends", f"was killed by {name}"
    if a != b and len(b) < len(a) and a.startswith(b) and \
            not words_missing(a[len(b):], b, ours.status == theirs.status):
        cut, whole = b.count(b"\n"), a.count(b"\n")
        return "ends", (f"ended with status {ours.status} after line {cut} "
                        f"of the project's {whole}, its output cut short")
    changed = respelled(a, b)
    if changed:
        return "word-written", (
            f"printed {changed[1]!r} where the project's printed "
            f"{changed[0]!r}: check changed the word it was given")
    extra = printed_lines(a, b, text)
    if extra:
        return "prints", f"printed {extra[0]!r}, which the run never prints"
    if ours.err and not theirs.err:
        first = ours.err.decode(errors="backslashreplace").splitlines()[:1]
        return "prints", f"wrote {(first or [''])[0][:60]!r} on standard error"
    if ours.status != theirs.status:
        return "ends", f"ended with status {ours.status}, not {theirs.status}"
    if a != b:
        sa, sb = summary.words_in_dictionary(a), summary.words_in_dictionary(b)
        if sa is not None and sb is not None and sa != sb and \
                summary.SIZE_LINE.sub(b"", a) == summary.SIZE_LINE.sub(b"", b):
            return "size", f"counted {sb} words, not {sa}"
        added = empty_lines_added(a, b)
        if added:
            return "prints", (f"printed {plural(added, 'empty line')} more "
                              "than the project's, where the run prints none")
        return "answers", answers_sentence(a, b)
    if ours.left:
        return "leaves", "; ".join(ours.left)
    return None


def empty_lines_added(a, b):
    """How many more empty lines b holds than a, when that is all the two
    differ in, else 0."""
    x, y = a.split(b"\n"), b.split(b"\n")
    if [p for p in x if p] != [q for q in y if q]:
        return 0
    return max(0, len(y) - len(x))


def plural(n, what):
    return f"{n:,} {what}{'' if n == 1 else 's'}"


def words_missing(rest, before, same_status):
    """Whether rest, the end of the project's output that yours lacks, is
    only words it listed, which a run without its summary ends with: an
    answer missing, not an output cut short, when the status is the
    same."""
    return same_status and before.endswith(b"\n") and all(
        LETTERS.fullmatch(line) for line in rest.splitlines())


# The lines a run of speller or of guarded_check prints of its own, beside
# the words it lists.
OWN_LINE = re.compile(
    b"|".join([b"", re.escape(summary.HEADING), summary.SUMMARY_LINE.pattern] +
              [re.escape(m.encode()) + rb".*" for m in summary.MESSAGES]))


# A run of letters and apostrophes: what a line of the run's words holds.
LETTERS = re.compile(rb"[A-Za-z']+")


def text_words(text):
    """Every run of letters and apostrophes of text: more than the words
    the run hands to check, and so every line it could list."""
    return set(LETTERS.findall(text))


def printed_lines(a, b, text):
    """The lines of b, not in a, that the run could not have printed: no
    word of the text and none of its own lines."""
    if text is None:
        return []
    # A word of the text in other letters is what a check that writes its
    # word makes the run print: another rule's.
    words = {w.lower() for w in text_words(text)}
    theirs = set(a.splitlines())
    return [line.decode(errors="backslashreplace")
            for line in b.splitlines()
            if line not in theirs and line.lower() not in words and
            not OWN_LINE.fullmatch(line)][:1]


def answers_sentence(a, b):
    """The first word that one output lists and the other does not."""
    x, y = a.splitlines(), b.splitlines()
    sx, sy = set(x), set(y)
    missing = [w for w in x if w not in sy]
    added = [w for w in y if w not in sx]
    if added:
        word = added[0].decode(errors="backslashreplace")
        return f"listed {word!r} as misspelled, which the project's does not"
    if missing:
        word = missing[0].decode(errors="backslashreplace")
        return f"did not list {word!r}, which the project's lists"
    return "listed the same words a different number of times"


def respelled(a, b):
    """The first pair of lines in which two outputs list the same word in
    other letters, when that is all they differ in, else None: what a check
    that changes the case of its word in place makes the run print."""
    x, y = a.splitlines(), b.splitlines()
    pairs = [(p, q) for p, q in zip(x, y) if p != q]
    if not pairs or len(x) != len(y) or \
            not all(p.lower() == q.lower() for p, q in pairs):
        return None
    return tuple(w.decode(errors="backslashreplace") for w in pairs[0])


def differing_lines(theirs, ours, most=6):
    """The lines where the two outputs differ, as a diff: each of the
    project's that yours lacks after "-", each of yours that the project's
    lacks after "+", at most most of them."""
    a = theirs.masked().decode(errors="backslashreplace").splitlines()
    b = ours.masked().decode(errors="backslashreplace").splitlines()
    changed = line_diff(a, b)
    if not changed:
        return []
    shown = ["the lines that differ, the project's after -, yours after +:"]
    shown += [f"{sign} {line!r}" for sign, line in changed[:most]]
    if len(changed) > most:
        shown.append(f"and {len(changed) - most} more")
    return shown


# How far ahead line_diff looks for a line again.
RESYNC = 64


def line_diff(a, b):
    """The lines of a that b lacks, as ("-", line), and of b that a lacks,
    as ("+", line), in order: where the two part, each side is searched
    RESYNC lines ahead for the other's line, so that one line missing or
    added is one line of the diff, in time linear in the lines."""
    changed, i, j = [], 0, 0
    while i < len(a) or j < len(b):
        if i < len(a) and j < len(b) and a[i] == b[j]:
            i, j = i + 1, j + 1
            continue
        ahead_a = a[i:i + RESYNC].index(b[j]) \
            if j < len(b) and b[j] in a[i:i + RESYNC] else None
        ahead_b = b[j:j + RESYNC].index(a[i]) \
            if i < len(a) and a[i] in b[j:j + RESYNC] else None
        if ahead_a is not None and (ahead_b is None or ahead_a <= ahead_b):
            changed += [("-", line) for line in a[i:i + ahead_a]]
            i += ahead_a
        elif ahead_b is not None:
            changed += [("+", line) for line in b[j:j + ahead_b]]
            j += ahead_b
        else:
            if i < len(a):
                changed.append(("-", a[i]))
                i += 1
            if j < len(b):
                changed.append(("+", b[j]))
                j += 1
    return changed


def first_words(theirs, ours):
    """The words on the first line where the outputs differ, either side's,
    as candidates for a text of one word that shows the difference."""
    a = theirs.masked().splitlines()
    b = ours.masked().splitlines()
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else b""
        y = b[i] if i < len(b) else b""
        if x != y:
            return [w for w in (x, y) if LETTERS.fullmatch(w)]
    return []
