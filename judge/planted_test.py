#!/usr/bin/env python3
"""The judge's test on planted faults: judge/judge.py run once on every
dictionary in judge/planted/ and on a sound one whose path holds a space
and a ";", each to be judged as its "// Breaks:" line says.

    PYTHONPATH=. python3 judge/planted_test.py [SOURCE...]

SOURCE, where given, judges those alone.  Prints one line per source;
exits 1 when one is judged wrongly, 2 when the judge gives no report or a
source has no "// Breaks:" line.
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import rules
from pylib.tree import ROOT
from source import stem_of

FAULT_HERE = re.compile(r"// fault here$")
# A line, or the lines of a definition: FILE:LINE or FILE:FIRST-LAST.
PLACE = re.compile(r"^(.+?):(\d+)(?:-(\d+))?(?: |$)")


def planted(path):
    """The rule that the source at path breaks, or "nothing", the lines
    marked as the fault's, and how many lines it has."""
    with open(os.path.join(ROOT, path), errors="replace") as f:
        lines = f.read().splitlines()
    marks = {n for n, line in enumerate(lines, 1) if FAULT_HERE.search(line)}
    return rules.planted_rule(os.path.join(ROOT, path)), marks, len(lines)


def misjudged(source, rule, marks, length, entry):
    """What is wrong with entry, the judge's verdict on source, a file of
    length lines, which breaks rule at the lines marks, or ""."""
    stem = stem_of(source)
    if entry is None:
        return "no verdict in the report"
    broken = {b["rule"]: b for b in entry.get("broken", [])}
    if entry.get("stem") != stem:
        return f"stem {entry.get('stem')!r}, not {stem!r}"
    if entry.get("holds") != (not broken):
        return f"holds is {entry.get('holds')} with {sorted(broken)} broken"
    if rule == "nothing":
        return f"sound, judged to break {sorted(broken)}" if broken else ""
    if rule not in broken:
        return f"{rule} not judged broken (judged: {sorted(broken)})"
    place = broken[rule].get("place", "")
    # One fault is one row, whatever saw it and however it showed.
    for extra in sorted(set(broken) - {rule}):
        return f"breaks {rule}, also judged to break {extra}"
    # Every row names a place in the very file judged: a line that a report
    # gave, or the lines of a definition.
    found = PLACE.match(place)
    if not found:
        return f"{rule} given no place"
    if found.group(1) != source:
        return f"{rule} placed at {place}, not in {source}"
    first = int(found.group(2))
    last = int(found.group(3) or first)
    if not 1 <= first <= last <= length:
        return f"{rule} placed at {place}, beyond the file's {length} lines"
    # The mark is the planted rule's.  A leak's row names unload's
    # definition, whose lines hold the mark; any other marked row names
    # the marked line that a report gave.
    lines = set(range(first, last + 1))
    if marks and (rule != "unload" and found.group(3) or not lines & marks):
        return f"{rule} placed at {place}, not at {source}:{sorted(marks)}"
    return ""


# The judge's options here: a fuzz long enough for the faults that only it
# finds, and a budget small enough that the slow sound dictionaries are
# judged on a part of the Bible.
OPTIONS = ["--no-timing", "--fuzz-seconds", "8", "--budget", "40"]


def main():
    sources = sys.argv[1:] or sorted(glob.glob(
        os.path.join("judge", "planted", "*.cc"), root_dir=ROOT))
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "a b;c")
        os.mkdir(folder)
        copy = os.path.join(folder, "semicolon_path.cc")
        with open(copy, "w") as f:
            f.write("// Breaks: nothing\n")
        with open(copy, "a") as f, open(
                os.path.join(ROOT, "examples", "sorted_words.cc")) as example:
            shutil.copyfileobj(example, f)
        sources.append(copy)
        planting = {source: planted(source) for source in sources}
        unmarked = [s for s in sources if planting[s][0] is None]
        if unmarked:
            print(f"no \"// Breaks: RULE\" first line in {', '.join(unmarked)}")
            return 2
        report = os.path.join(scratch, "report.json")
        # As its user runs it, through the script that installs its tools.
        judge = subprocess.run(
            ["sh", os.path.join("script", "dictionary.sh"), *OPTIONS,
             "--json", report] + sources, cwd=ROOT)
        try:
            with open(report) as f:
                verdicts = json.load(f)
            entries = {e["source"]: e for e in verdicts["dictionaries"]}
        except (OSError, ValueError, KeyError, TypeError) as e:
            print(f"the judge gave no report (exit status {judge.returncode}):"
                  f" {e}")
            return 2
        wrong = 0
        for source in sources:
            why = misjudged(source, *planting[source], entries.get(source))
            print(f"{source}, breaking {planting[source][0]}: "
                  f"{why or 'holds as planted'}")
            wrong += bool(why)
    status = verdicts.get("status")
    expected = int(any(planting[s][0] != "nothing" for s in sources))
    if status != expected or judge.returncode != expected:
        print(f"the judge: status {status}, exit status {judge.returncode},"
              f" not {expected} and {expected}")
        wrong += 1
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
