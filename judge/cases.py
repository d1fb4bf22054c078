"""A row's case small enough to read: a mismatch of answers on the judge's
own work cut to a list and a text of a few words that still show it, and
the fuzz's case or any other small one, written in
build-judge/cases/STEM/RULE/ with the command that runs it again and the
lines that differ from the project's."""

import copy
import os
import shlex
import tempfile

import compare
import fuzz
import works
from compare import plural
from paths import CASES, rel

# Seconds that the shrinking of a mismatch on the judge's own work may
# take, its list being long.
CASE_SECONDS = 10


def small_case(s, rule, pair, lst, theirs, ours):
    """A list and a text of a few words on which the pair still differs by
    rule, from the work's list and the words of the first line where the
    outputs differ, written in the source's cases: the row's lines, or []
    when no text of one word shows it."""
    with open(lst, "rb") as f:
        words = f.read()
    # The project's runs on the shrinking's files, which change from run
    # to run, are not for keeping.
    pair = copy.copy(pair)
    pair.cache = None
    with tempfile.TemporaryDirectory(prefix="judge-word-") as folder:
        for word in compare.first_words(theirs, ours):
            text = word + b"\n"
            a, b = pair.run(folder, words, text)
            d = compare.compare(a, b, text)
            if d is None or d[0] != rule:
                continue
            # The list's words that the text's spell, in any case, often
            # show it alone; the shrinking goes on from there or from the
            # whole list.
            asked = {w.lower() for w in compare.text_words(text)}
            focused = b"".join(w + b"\n" for w in words.split()
                               if w.lower() in asked)
            a, b = pair.run(folder, focused, text)
            d = compare.compare(a, b, text)
            start = focused if d is not None and d[0] == rule else words
            shrunk, text = fuzz.shrink(pair, folder, start, text, rule,
                                       CASE_SECONDS)
            a, b = pair.run(folder, shrunk, text)
            d = compare.compare(a, b, text)
            if d is None or d[0] != rule:
                shrunk = words
                a, b = pair.run(folder, shrunk, text)
                d = compare.compare(a, b, text) or (rule, "differs")
            return case_lines(s, rule, pair, shrunk, text, d[1], a, b)
    return []


def case_lines(s, rule, pair, words, text, sentence, theirs, ours):
    """The lines of a row's case: the list and the text, written in
    build-judge/cases/STEM/RULE/, what yours did on them, the command
    that runs it again and the lines that differ."""
    folder = os.path.join(CASES, s.stem, rule)
    os.makedirs(folder, exist_ok=True)
    paths = [works.write(os.path.join(folder, name), data)
             for name, data in (("list", words), ("text", text))]
    # Run again at the files' own paths, which a sentence may quote.
    if rule not in ("timeout", "leaves"):
        a, b, _, _ = pair.run_files(*paths)
        d = compare.compare(a, b, text)
        if d is not None and d[0] == rule:
            sentence, theirs, ours = d[1], a, b
    listed, asked = len(words.split()), len(works.WORD.findall(text))
    said = [f"{rel(paths[0])} ({plural(listed, 'word')}"
            f"{': ' + show(words) if len(words) <= 40 else ''})",
            f"{rel(paths[1])} ({plural(asked, 'word')}"
            f"{': ' + show(text) if len(text) <= 40 else ''})"]
    lines = [f"the list {said[0]} and the text {said[1]}: yours {sentence}",
             "run again: " + shlex.join([rel(pair.ours)] +
                                        [rel(p) for p in paths])]
    if rule in ("answers", "size"):
        lines += compare.differing_lines(theirs, ours)
    return lines


def show(data, most=60):
    text = repr(data)[1:]
    return text if len(text) <= most else text[:most] + "…'"
