"""The judge's report of its verdicts: on the terminal, a line for each
source and a row for each rule it breaks, within the terminal's width;
the whole of it, with the output of each failed run and test, in
build-judge/report.md; and the verdicts in JSON where asked."""

import json
import os

import cost
from paths import HOME, rel
from pylib import terminal
from rules import RULES

REPORT = os.path.join(HOME, "report.md")
# The lines of a case that a row on the terminal shows.
CASE_LINES = 12


def outcome(sources, timing):
    """The exit status of a judgement, and its words: 1 when a rule fails
    or the timing of a source whose rules hold failed, else 0, as
    judge.py's STATUS says."""
    if any(s.broken for s in sources):
        return 1, "a rule fails"
    if timing.get("failed"):
        return 1, "every rule holds, but the timing failed"
    return 0, "every rule holds"


def verdict(s, timing):
    """A source's line: whether its rules hold, its pace and its timing."""
    n = len(s.broken)
    said = ("every rule holds" if not n else
            f"{n} rule{'s' if n > 1 else ''} broken")
    if s.pace and s.pace.words():
        said += f"; at its pace, {s.pace.words()}"
    if s.stem in timing.get("rows", {}):
        said += "; " + cost.summary(timing["rows"][s.stem])
    return f"{s.stem} ({s.given}): {said}"


def rows(s):
    """The lines of a source's rows, its notes first."""
    out = []
    for note in s.notes:
        out += terminal.wrapped("  note: ", note)
    for rule, entry in s.broken.items():
        out += terminal.wrapped(f"  {rule}: ", RULES[rule].words)
        for i, line in enumerate(entry["case"].splitlines()[:CASE_LINES]):
            # A line's own indent, such as a stack frame's, goes on
            # through its later lines.
            words = line.lstrip(" ")
            out += terminal.wrapped(("    case: " if i == 0 else "      ") +
                                    line[:len(line) - len(words)], words)
        if entry["place"]:
            out += terminal.wrapped("    place: ", entry["place"])
        seen = entry["seen_by"]
        more = f"; and {len(seen) - 3} more" if len(seen) > 3 else ""
        out += terminal.wrapped("    seen by: ", "; ".join(seen[:3]) + more)
    if s.stopped and s.suite_stopped:
        out += terminal.wrapped(
            "  ", "the tests that hold for any dictionary were stopped, "
            "since they would repeat a run that " +
            ("hung" if s.stopped == "timeout" else "left something behind"))
    elif s.set_aside:
        out += terminal.wrapped(
            "  ", "the tests that hold for any dictionary are set aside: "
            "its own runs had broken a rule")
    return out


def terminal_lines(sources, timing):
    """What the terminal shows of the verdicts and the timing."""
    out = []
    for s in sources:
        out += terminal.wrapped("", verdict(s, timing))
        out += rows(s)
    if timing.get("failed"):
        out += terminal.wrapped("timing: ",
                                "the timing stopped: " + timing["failed"])
    if timing.get("rows"):
        out.append("")
        out += cost.table(timing["rows"], timing["rounds"])
        out += terminal.wrapped(
            "", f"the timing drawn: {rel(timing['picture'])}")
    return out


def markdown(sources, shown, seed, seconds):
    """report.md: each source's rows in full and what each of its runs and
    tests said, then the lines the terminal showed."""
    parts = [f"# The judge's report\n\nfuzz seed {seed}, {seconds:.0f} s\n\n"]
    for s in sources:
        parts.append(f"## {s.stem} ({s.given})\n\n")
        for rule, entry in s.broken.items():
            parts.append(f"- **{rule}**: {RULES[rule].words}\n\n```\n"
                         f"{entry['case']}\n```\n\nplace: "
                         f"{entry['place'] or 'none given'}; seen by: "
                         f"{'; '.join(entry['seen_by'])}\n\n")
        for title, text in s.log:
            parts.append(f"### {title}\n\n```\n{text.rstrip()}\n```\n\n")
    parts.append("\n".join(shown) + "\n")
    return "".join(parts)


def verdicts(sources, timing, status):
    """The verdicts as JSON's objects."""
    return {"status": status, "dictionaries": [
        {"source": s.given, "stem": s.stem, "holds": not s.broken,
         "broken": [{"rule": rule, "words": RULES[rule].words,
                     "case": entry["case"], "place": entry["place"],
                     "seen_by": entry["seen_by"]}
                    for rule, entry in s.broken.items()],
         "timing": [{"what": r.what, "ratio": r.ratio.median,
                     "quartiles": [r.ratio.q1, r.ratio.q3],
                     "yours": r.yours, "project": r.theirs,
                     "unit": r.unit, "words": r.words}
                    for r in timing.get("rows", {}).get(s.stem, [])]}
        for s in sources]}


def report(sources, timing, args, seconds):
    """Prints the verdicts, writes report.md, and the JSON where asked;
    the exit status."""
    status, words = outcome(sources, timing)
    shown = terminal_lines(sources, timing)
    print("\n".join(shown + ["", words] + terminal.wrapped(
        "", "the whole report, with the output of each run and test that "
        f"failed: {rel(REPORT)} ({seconds:.0f} s, fuzz seed {args.seed})")))
    with open(REPORT, "w") as f:
        f.write(markdown(sources, shown + ["", words], args.seed, seconds))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(verdicts(sources, timing, status), f, indent=1)
    return status
