"""The rows that the judge's own runs give a source: each outcome of a
work, of the guarded run, or of the fuzz read against the project's, and a
run stopped at its bound told apart, as a hang or as slow, by the guarded
run on the same work."""

import os
import tempfile

import compare
from cases import case_lines, show, small_case
from plan import guarded_pair, judged_pair
from reports import stopped_at
from runs import memory_grown

# Kilobytes by which a guarded run's peak of memory may grow over the
# checks beyond the project's before the verdict says that it grows with
# the text.
GROWTH_KB = 4096


def compared(s, w, sanitized, result):
    """The source's program against the project's on one work, from
    result, the pair's runs on it."""
    theirs, ours, bound, _ = result
    d = compare.compare(theirs, ours, w.text())
    if d is None:
        s.log.append((w.title(), "the same output and status as the "
                      "project's"))
        return
    rule, sentence = d
    report = ours.err.decode(errors="replace")
    if rule == "timeout":
        # Only a call that does not return is a hang: the guarded run on
        # the same work, each call watched, tells whether one did.
        if not hung(s, w.pair.build, sanitized, (w.lst, w.txt, w.feed),
                    w.what, lambda where: f"{w.what}: yours {where}"):
            s.notes.append(f"{w.what}: stopped after {bound:.0f} s, though "
                           "its guarded run ended, every call returning: "
                           "slow, not hung")
        return
    if rule != "leaves":
        # A work made for one rule tells of it by other answers or another
        # status, not by what the source printed.
        rule = s.reported_rule(report) or (
            w.rule if w.rule and rule in ("ends", "answers", "size") else
            rule)
    s.log.append((w.title(), report or sentence))
    lines = [f"{w.what}: yours {sentence}"]
    small = []
    if rule == "load-answer" and w.rule == rule:
        lines = [f"{w.what}: yours loaded it, where the project's printed "
                 f"{theirs.out.decode(errors='replace').strip()!r}"]
    elif rule == "answers" and w.feed is None and \
            not s.broken.get(rule, {}).get("small"):
        small = small_case(s, rule, w.pair, w.lst, theirs, ours)
        lines = small or lines + compare.differing_lines(theirs, ours)
    elif rule in ("answers", "size"):
        lines += compare.differing_lines(theirs, ours)
    elif rule == "prints":
        s.printed.update(line for line in report.splitlines()[:3] if line)
    row(s, rule, lines, w.what, report, small=rule == "answers" and
        bool(small))


def guarded(s, w, result):
    """check given its word in guarded pages (judge/guarded_check.cc), and
    the process watched around the calls, against the project's
    dictionary in the same harness, from result, the pair's runs."""
    theirs, ours, bound, _ = result
    report = ours.err.decode(errors="replace")
    grown = memory_grown(report) - \
        memory_grown(theirs.err.decode(errors="replace"))
    if grown > GROWTH_KB and not any("memory grows" in n for n in s.notes):
        s.notes.append(f"its memory grows with the text: {grown / 1024:.0f} "
                       f"MiB more than the project's over {w.what}")
    rule = s.reported_rule(report)
    lines = []
    if ours.hung:
        rule = "timeout"
        s.stopped = rule
        lines = [f"yours {stopped_at(report)}"]
    elif ours.timed_out:
        s.notes.append(f"{w.what}: stopped after {bound:.0f} s, every call "
                       "returning: slow, not hung")
        return
    elif rule is None:
        d = compare.compare(theirs, ours, w.text())
        # A run that ends inside a call has been ended by it, whatever it
        # printed before.
        if d is None and ours.ended_in:
            d = ("ends", f"ended the run inside {ours.ended_in}, with "
                 f"status {ours.status}")
        if d is None:
            s.log.append((w.title(), "the same output and status as the "
                          "project's"))
            return
        rule = d[0]
        lines = [f"yours {d[1]}"]
        if rule in ("answers", "size"):
            lines += compare.differing_lines(theirs, ours, 4)
    s.log.append((w.title(), "\n".join(lines + [report.rstrip("\n")])))
    if lines:
        lines[0] = f"{w.what}: {lines[0]}"
    else:
        lines = [f"{w.what}:"]
    # A run that ended inside a call ended by that call's doing.
    s.breaks(rule, "\n".join(lines + s.important(report)), w.what, report,
             operation=ours.ended_in if rule == "ends" else None)
    if rule == "leaves":
        s.stopped = rule


def stuck(s, b, sanitized, lst, txt, feed=None):
    """What the source's guarded run in build b on the list and text was
    doing when one of its calls was stopped at its bound: the operation,
    and the word or the list, and the report, whose stack in the sanitized
    build names the line, the run being made again there for it; None
    when every call returned."""
    _, ours, _, _ = guarded_pair(s, b, s.pace).run_files(lst, txt, feed=feed)
    if not ours.hung:
        return None
    report = ours.err.decode(errors="replace")
    if b is not sanitized:
        _, again, _, _ = guarded_pair(s, sanitized, s.pace).run_files(
            lst, txt, feed=feed)
        if again.hung:
            report += again.err.decode(errors="replace")
    return stopped_at(report), report


def fuzz_found(s, found, sanitized, args):
    """The row of the fuzz's mismatch of the source."""
    seen_by = f"the differential fuzz (seed {args.seed})"
    what = f"the list {show(found.words)} and the text {show(found.text)}"
    report = found.ours.err.decode(errors="replace")
    pair = found.pair
    with tempfile.TemporaryDirectory(prefix="judge-case-") as folder:
        paths = [os.path.join(folder, n) for n in ("list", "text")]
        for path, data in zip(paths, (found.words, found.text)):
            with open(path, "wb") as f:
                f.write(data)
        if found.rule == "timeout":
            hung(s, sanitized, sanitized, (*paths, None), seen_by,
                 lambda where: "\n".join(case_lines(
                     s, "timeout", pair, found.words, found.text, where,
                     found.theirs, found.ours)), small=True)
            return
        if found.rule != "leaves":
            # The same case in the sanitized build, whose report names
            # the line where the plain build only crashed or answered.
            again = judged_pair(s, sanitized, "untimed", kept=False)
            _, ours, _, _ = again.run_files(*paths)
            seen = ours.err.decode(errors="replace")
            if s.reported_rule(seen):
                report = seen + report
                seen_by += f", again in the {sanitized['name']} build"
            found.rule = s.reported_rule(report) or found.rule
    # A row keeps the first small case it was given, and its files.
    lines = [f"{what}: yours {found.sentence}"]
    if not s.broken.get(found.rule, {}).get("small"):
        lines = case_lines(s, found.rule, pair, found.words, found.text,
                           found.sentence, found.theirs, found.ours)
    row(s, found.rule, lines, seen_by, report, small=True)


def row(s, rule, lines, seen_by, report, small=False):
    """The row of a difference that a run showed, its case the lines and
    the report's own; a source that left something behind is run no
    more."""
    s.breaks(rule, "\n".join(lines + s.important(report)), seen_by, report,
             small=small)
    if rule == "leaves":
        s.stopped = rule


def hung(s, b, sanitized, files, seen_by, case, small=False):
    """Whether a run of the source in build b on files, (list, text, feed),
    stopped at its bound, hung: when a call of its guarded run on the same
    files does not return, its timeout row, with case(where), where being
    the guarded run's words on the call, and the source is run no more."""
    said = stuck(s, b, sanitized, *files)
    if said is None:
        return False
    s.breaks("timeout", case(said[0]), seen_by, said[1], small=small)
    s.stopped = "timeout"
    return True
