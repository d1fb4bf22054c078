#!/usr/bin/env python3
"""The judge of a dictionary of one's own: each SOURCE, a C++ file that
defines the four operations of speller/dictionary.h, built into speller in
a plain build and an ASan and UBSan one, and held to every rule of that
header: its pace measured first, and then, on as much work as that pace
can finish within a budget, its answers compared with the project's on
real and random work, its word guarded, its memory checked by valgrind
and the sanitizers, each call watched for one that does not return,
what it leaves behind and what it changes of the process looked for,
and the tests that hold for any dictionary run.  Then, for each source
whose rules hold, its time and memory against the project's.

    python3 judge/judge.py [--no-timing] [--rounds N] [--fuzz-seconds S]
                           [--budget S] [--seed N] [--json FILE] SOURCE...

Exit status: 0 when every rule holds for every source, 1 when one fails,
2 when nothing could be judged (usage, a tool or a build of the project
missing).  script/dictionary.sh installs what it needs and runs it.
"""

import argparse
import concurrent.futures
import copy
import ctypes
import fcntl
import json
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata
import xml.etree.ElementTree as ET

import differential
import timing as timing_rows
# From bench/, which timing puts on the path for the measurement.
import terminal
import works

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The judge's own folder: its builds, the copies of the sources, the report.
HOME = os.path.join(ROOT, "build-judge")
BUILDS = (("default", "plain"), ("sanitize", "ASan and UBSan"))
# The project's outcomes on the judge's fixed works, kept from run to run.
PROJECT_RUNS = os.path.join(HOME, "project-runs")
LARGE = os.path.join(ROOT, "dictionaries", "large")
SMALL = os.path.join(ROOT, "dictionaries", "small")
BIBLE = os.path.join(ROOT, "texts", "kjv.txt")
SHORT = os.path.join(ROOT, "texts", "short.txt")
# A judged run may take this many times the project's on the same work, and
# never less than FLOOR seconds; a sanitized one SLOWER times more.  The
# guarded run spends most of its time guarding, the same for any dictionary,
# so its bound is GUARDED_SCALE times the project's own guarded run.
SCALE = 50
FLOOR = 10
SLOWER = 4
GUARDED_SCALE = 5
# The bound of one test of the suite for a source as fast as the
# project's, and the runs by which a slower one's grows (test_bound).
TEST_BOUND = 300
TEST_RUNS = 2000
TEST_LARGE_RUNS = 100
# What valgrind's runs of the long list cost, in loads at a dictionary's
# own pace: two runs, each up to a hundred times slower.
VALGRIND_LOADS = 200
ROUNDS = 7
# The fuzz runs beside the other runs until they end, and this long at least.
FUZZ_SECONDS = 10
# About how many seconds a source's own runs, and then its timing, may
# take at its measured pace; slower work is cut to fit.
BUDGET = 120
# Kilobytes by which a guarded run's peak of memory may grow over the
# checks beyond the project's before the verdict says that it grows with
# the text.
GROWTH_KB = 4096
# Seconds that the shrinking of a mismatch on the judge's own work may
# take, its list being long.
CASE_SECONDS = 10
# A run's bound never passes this many budgets.
CAP_SCALE = 2
# The pace assumed of the first guarded run, which measures it: its whole
# run is bounded by that many times the project's.
PROBE_PACE = 1000
# Seconds between two lines of a long step's progress.
TICK = 5
# prctl's option that makes the judge the parent of every orphan below it.
PR_SET_CHILD_SUBREAPER = 36

# Each rule, in the words of dictionary.h where it states it.
RULES = {
    "build": "one C++ source that includes dictionary.h and defines load, "
             "check, size and unload, and nothing the run defines",
    "answers": "check: true when some word that load stored equals word, the "
               "case of ASCII letters ignored; bytes 0x80 to 0xFF match only "
               "themselves",
    "size": "size: the number of words that load stored",
    "word-written": "check: word is the run's buffer, which check reads and "
                    "never writes",
    "read-past-nul": "check: no byte past its NUL is check's",
    "word-kept": "check: word is valid for the call alone",
    "memory": "none of them reads or writes memory that is not its own or "
              "reads a value it never set",
    "unload": "unload: releases all that load took, memory, descriptors "
              "and mappings alike",
    "read-error": "load: false when any read of the list fails, even one "
                  "that a later read follows with success",
    "prints": "none of them prints",
    "ends": "none of them ends the program or lets an exception out",
    "leaves": "none of them writes a file or leaves a process or a thread "
              "running",
    "timeout": "each call of load, check, size and unload returns: one "
               "still running after its bound, many times the project's "
               "slowest call of the same operation on the same work, has "
               "hung; so has a test that outlives its bound, scaled from "
               "the source's pace",
    "load-answer": "load: false when the file cannot be opened",
    "state": "none of them changes what the run relies on: the working "
             "folder, the standard descriptors, signal dispositions, the "
             "locale, the environment",
}
# The operation that a rule is about, whose definition is the place of its
# row when no report names a line.
OPERATION = {"answers": "check", "word-written": "check",
             "read-past-nul": "check", "word-kept": "check", "size": "size",
             "load-answer": "load", "read-error": "load"}
# The rules whose evidence is the strongest first: a row of a later one is
# taken for a consequence of an earlier one that the same source breaks,
# where CONSEQUENCES says it may be, and goes into that row.
STRENGTH = ("build", "memory", "word-written", "read-past-nul", "word-kept",
            "timeout", "state", "ends", "leaves", "load-answer",
            "read-error", "prints", "unload", "size", "answers")
CONSEQUENCES = {
    "ends": {"memory", "word-written", "read-past-nul", "word-kept",
             "timeout", "state", "load-answer", "read-error"},
    "unload": {"timeout", "state", "ends"},
    "size": set(STRENGTH[:STRENGTH.index("size")]),
    "answers": set(STRENGTH[:STRENGTH.index("answers")]),
}

# What a report says, and the rule it tells of; the first that matches.
REPORT_RULES = (
    (re.compile(r"guarded_check: check wrote"), "word-written"),
    (re.compile(r"guarded_check: check read past"), "read-past-nul"),
    (re.compile(r"guarded_check: check read before"), "memory"),
    (re.compile(r"guarded_check: check read a word after"), "word-kept"),
    (re.compile(r"guarded_check: check answers"), "answers"),
    (re.compile(r"guarded_check: \w+ changed "), "state"),
    (re.compile(r"guarded_check: \w+ printed$", re.M), "prints"),
    (re.compile(r"guarded_check: unload left \d+ threads? running"),
     "leaves"),
    (re.compile(r"guarded_check: unload left (descriptor|a mapping)"),
     "unload"),
    # A sanitizer's report of an abort is a crash's, with its stack.
    (re.compile(r"AddressSanitizer: ABRT"), "ends"),
    (re.compile(r"LeakSanitizer|definitely lost|indirectly lost|"
                r"possibly lost|still reachable|in use at exit|"
                r"descriptor \d+ left open"), "unload"),
    (re.compile(r"AddressSanitizer|runtime error|Invalid (read|write|free)|"
                r"Conditional jump|Use of uninitialised|Mismatched free|"
                r"uninitialised value|double free|free\(\): invalid|"
                r"malloc\(\): |corrupted (size|double-linked)|munmap_chunk"),
     "memory"),
)
# What the test's own comparisons show of a source that printed: standard
# error holding more than the fault library writes, or a line after one of
# valgrind's runs that ended as due and is not valgrind's.
PRINTED = re.compile(r'on standard error "[^"]|Which is: "(?!clock read|'
                     r'fault not reached|\d+ writes|descriptor|Could not|'
                     r'Error reading|Usage|\\n)[^"\\]|'
                     r"exit status (\d+), expected \1\n(?!==)\S")
# The lines of a report worth keeping: what went wrong and where.
REPORT_LINES = re.compile(
    r"guarded_check: (?!timed |memory )|ERROR: \w+Sanitizer|"
    r"runtime error|SUMMARY:|"
    r"==\d+== +(Invalid|Conditional|Use of|Mismatched|\d[\d,]* bytes)|"
    r"definitely lost|multiple definition|undefined reference|error:|"
    r"left open|Failure$|^Expected|^Actual|^Value of|^Which is| printed |"
    r"exit status \d+, expected")


def main():
    args = parse()
    if isinstance(args, int):
        return args
    os.makedirs(HOME, exist_ok=True)
    # Orphans of a dictionary, or of a test killed at its bound, become the
    # judge's children, so that none is left running when it ends.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1,
                                                0, 0, 0)
    except (OSError, AttributeError):
        pass
    with open(os.path.join(HOME, "lock"), "a") as lock:
        if not try_lock(lock):
            say(f"another judge is using {rel(HOME)}: waiting for it to end")
            fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            return judge(args)
        finally:
            reap()


def parse():
    parser = argparse.ArgumentParser(
        formatter_class=lambda prog: argparse.HelpFormatter(
            prog, width=terminal.width()),
        prog="sh script/dictionary.sh",
        description=__doc__.split("\n\n")[0],
        epilog="Exit status: 0 when every rule holds, 1 when a rule fails, "
               "2 when nothing could be judged.")
    parser.add_argument("--no-timing", action="store_true",
                        help="judge the rules alone, without the timing")
    parser.add_argument("--rounds", type=int, default=ROUNDS, metavar="N",
                        help=f"rounds of the timing, two or more ({ROUNDS})")
    parser.add_argument("--fuzz-seconds", type=float, default=FUZZ_SECONDS,
                        metavar="S", help="the least seconds of the "
                        "differential fuzz, which goes on while the other "
                        f"runs do ({FUZZ_SECONDS})")
    parser.add_argument("--budget", type=float, default=BUDGET,
                        metavar="S", help="about how many seconds a slow "
                        "source's own runs, and then its timing, may take; "
                        f"longer work is cut to fit ({BUDGET})")
    parser.add_argument("--seed", type=int, metavar="N",
                        help="the fuzz's seed, which the report names")
    parser.add_argument("--json", metavar="FILE",
                        help="also write the verdicts to FILE as JSON")
    parser.add_argument("sources", nargs="+", metavar="SOURCE")
    try:
        args = parser.parse_args()
    except SystemExit as e:
        return 0 if e.code == 0 else 2
    if args.rounds < 2:
        print("--rounds: a spread needs two rounds or more")
        return 2
    stems = []
    for given in args.sources:
        if not os.path.isfile(given):
            print(f"{given}: no such file")
            return 2
        stem, n = stem_of(given), 1
        while stem in stems:
            n += 1
            stem = f"{stem_of(given)}_{n}"
        stems.append(stem)
    for tool in ("cmake", "ninja", "ctest", "valgrind", "clang++"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing: sh script/dictionary.sh installs it")
            return 2
    args.stems = stems
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    return args


def stem_of(path):
    """The name of a source's programs and tests: its file's name before
    the extension, in letters, digits and underscores, the others' accents
    dropped or the others made underscores."""
    name = os.path.splitext(os.path.basename(path))[0]
    ascii_name = unicodedata.normalize("NFKD", name).encode(
        "ascii", "ignore").decode()
    return re.sub(r"[^A-Za-z0-9_]", "_", ascii_name) or "source"


class Source:
    """A dictionary judged: its path as given, its copy, its verdicts."""

    def __init__(self, given, stem):
        self.given, self.stem = given, stem
        self.copy = os.path.join(HOME, "sources",
                                 stem + os.path.splitext(given)[1])
        self.broken = {}  # rule: {"case", "place", "seen_by"}
        self.log = []  # (title, text) for the Markdown report
        self.built = True
        # A run stopped at its bound, or one that left a process or a file:
        # the suite, which runs it thousands of times, is not run.
        self.stopped = ""
        self.printed = set()  # lines it wrote of its own, to know them again
        # Whether its own runs had broken a rule, so that the suite's
        # results were not counted.
        self.set_aside = False
        self.suite_stopped = False  # whether its tests were stopped
        self.notes = []  # what the judge could not try, and why
        self.pace = None  # its measured pace (works.Pace)
        # The most seconds that one of its own runs may take, whatever its
        # pace: a run that its pace foretold wrongly is stopped there,
        # and a hang told from it by its guarded run.
        self.cap = None

    def breaks(self, rule, case, seen_by, report="", small=False,
               operation=None):
        """Notes the rule broken; a small case, one that a few lines of
        list and text show, stands in for a larger one seen before.  The
        place is the line of the source that the report names, or else
        the definition of the operation given, or of the one that the rule
        or the report names."""
        place = self.place(report)
        if rule == "unload":
            # A leak's report names where the memory was taken; the fault
            # is unload's, which let it go unreleased.
            defined = self.defined("unload")
            taken = f", the memory taken at {place}" if place else ""
            place = f"{defined} (unload){taken}" if defined else place
        elif not place:
            operation = operation or OPERATION.get(rule) or \
                operation_named(report)
            defined = operation and self.defined(operation)
            place = f"{defined} ({operation})" if defined else ""
        exact = bool(self.place(report))
        entry = self.broken.setdefault(
            rule, {"case": case, "place": place, "seen_by": [],
                   "exact": exact})
        if small and not entry.get("small"):
            entry["case"], entry["small"] = case, True
        # A line that a report names goes over a definition.
        if not entry["place"] or exact and not entry["exact"]:
            entry["place"], entry["exact"] = place, exact
        if seen_by not in entry["seen_by"]:
            entry["seen_by"].append(seen_by)

    def defined(self, function):
        """The lines where this source defines function, "FILE:FIRST-LAST",
        or ""."""
        with open(self.copy, errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            if not re.match(rf"\s*(?!return\b)(\w+\s+)*{function}\s*"
                            rf"\([^;{{]*(\{{.*)?$", line):
                continue
            depth, opened = 0, False
            for last in range(number - 1, len(lines)):
                code = re.sub(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*',
                              "", lines[last])
                depth += code.count("{") - code.count("}")
                opened = opened or "{" in code
                if opened and depth <= 0:
                    return f"{self.given}:{number}-{last + 1}"
            return f"{self.given}:{number}"
        return ""

    def place(self, report):
        """The first line of this source that a report names."""
        name = re.escape(os.path.basename(self.copy))
        m = re.search(rf"{name}:(\d+)", report)
        return f"{self.given}:{m.group(1)}" if m else ""


def operation_named(report):
    """The operation that the guarded run names as the one under way when
    it was stopped, or as one that changed the process or printed, or
    None."""
    m = re.search(r"guarded_check: (load|check|size|unload) (did not "
                  r"return|changed |printed$)", report, re.M)
    return m.group(1) if m else None


def judge(args):
    start = time.monotonic()
    sources = [Source(g, s) for g, s in zip(args.sources, args.stems)]
    for s in sources:
        s.cap = max(FLOOR, CAP_SCALE * args.budget)
    folder = os.path.join(HOME, "sources")
    os.makedirs(folder, exist_ok=True)
    kept = {os.path.basename(s.copy) for s in sources} | \
        {s.stem + ".headers" for s in sources}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name in kept:
            continue
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    for s in sources:
        # The copy is written only when it differs, so that the build
        # makes again only what an edit touched; when written it is newer
        # than any build of it, whatever the source's date, and its path
        # is a plain one whatever the source's.
        with open(s.given, "rb") as f:
            works.write(s.copy, f.read())
        # The folder of its own headers, through a link of a plain name
        # where its own holds a ";", which CMake would take for two.
        s.headers = os.path.dirname(os.path.abspath(s.given))
        if ";" in s.headers:
            link = os.path.join(folder, s.stem + ".headers")
            if os.path.lexists(link):
                os.remove(link)
            os.symlink(s.headers, link)
            s.headers = link

    builds = {}
    for preset, what in BUILDS:
        step(start, f"building the {what} build in "
             f"{rel(os.path.join(HOME, preset))}")
        b = build(preset, [s for s in sources if s.built])
        if isinstance(b, str):
            print(fitted(b))
            return 2
        builds[preset] = b
    judged = [s for s in sources if s.built]
    # The cases of an earlier run would be taken for this one's.
    for s in sources:
        shutil.rmtree(os.path.join(HOME, "cases", s.stem), ignore_errors=True)

    if judged:
        step(start, "the lists and texts of its own runs, in "
             f"{rel(os.path.join(HOME, 'work'))}")
        work = works.made(os.path.join(HOME, "work"), LARGE, BIBLE)
        work["folder"] = os.path.join(HOME, "work")
        with open(BIBLE, "rb") as f:
            work["bible data"] = f.read()
        with open(LARGE, "rb") as f:
            work["large data"] = f.read()
        work["bible words"] = len(works.WORD.findall(work["bible data"]))
        for name in ("large", "long", "long text"):
            with open(LARGE if name == "large" else work[name], "rb") as f:
                work[f"{name} words"] = len(f.read().split())
        own_checks(judged, builds, args, work, start)

    timing = {}
    picture = os.path.join(HOME, "timing.png")
    holding = [s for s in sources if not s.broken]
    if holding and not args.no_timing:
        step(start, "time and memory against the project's dictionary, "
             f"{args.rounds} rounds")
        timing = timed(holding, builds["default"], args, picture)
    # A picture of an earlier run would be taken for this one's.
    if "picture" not in timing and os.path.exists(picture):
        os.remove(picture)
    for s in sources:
        fold(s)
    status = 1 if any(s.broken for s in sources) or \
        timing.get("failed") else 0
    report(sources, timing, args, status, time.monotonic() - start)
    return status


def fold(s):
    """Takes each row that may be a consequence of a stronger one of the
    same source into that row: one fault, one row, under the rule of its
    strongest evidence."""
    order = sorted(s.broken, key=STRENGTH.index)
    for rule in reversed(order):
        cause = next((r for r in order if r in CONSEQUENCES.get(rule, ())
                      and r in s.broken), None)
        if cause is None:
            continue
        folded = s.broken.pop(rule)
        seen = s.broken[cause]["seen_by"]
        seen += [f"{by}, as {rule}" for by in folded["seen_by"]
                 if f"{by}, as {rule}" not in seen]
    s.broken = {r: s.broken[r] for r in order if r in s.broken}


def try_lock(lock):
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False


def build(preset, sources):
    """Configures and builds the preset in the judge's folder with the
    sources: the project's programs, and each source's, which a source that
    fails leaves out, its row saying why.  The build's paths, or a sentence
    saying why the project's own parts could not be built."""
    folder = os.path.join(HOME, preset)
    b = {"folder": folder, "name": dict(BUILDS)[preset],
         "timed": f"{folder}/speller/speller",
         "untimed": f"{folder}/speller/speller_timing_off"}
    log = configure(preset, folder, sources)
    if log is not None:
        return f"the {preset} build could not be configured:\n{log}"
    log = cmake_build(folder, ["speller", "speller_timing_off",
                               "guarded_check", "op_times",
                               "fault_injection"])
    if log is not None:
        return f"the project's own programs did not build:\n{tail(log, 30)}"
    mine = [t for s in sources for t in targets(s)]
    failed = []
    # Each source's targets again when one failed, which are nothing to
    # do for a source that built and its errors for one that did not.
    if mine and cmake_build(folder, mine, keep_going=True) is not None:
        for s in sources:
            log = cmake_build(folder, targets(s))
            if log is None:
                continue
            failed.append(s)
            s.built = False
            s.log.append((f"the {preset} build", log))
            s.breaks("build", "\n".join(build_errors(log, s)),
                     f"the {preset} build", log)
    if failed:
        log = configure(preset, folder, [s for s in sources if s.built])
        if log is not None:
            return f"the {preset} build could not be configured:\n{log}"
    log = cmake_build(folder, ["speller_tests"])
    if log is not None:
        return f"the tests did not build:\n{tail(log, 30)}"
    # ctest lists the tests of a program built anew when it first runs;
    # the ctests that run at once later would each write those lists, over
    # one another.
    listed = subprocess.run(["ctest", "--test-dir", folder, "-N"], cwd=ROOT,
                            stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    b["tests"] = re.findall(r"^ +Test +#\d+: (\S+)$", listed.stdout, re.M)
    b["costs"] = test_costs(folder)
    return b


def test_costs(folder):
    """The seconds that each test took when it last ran in the build, as
    ctest keeps them for its own order, by name."""
    costs = {}
    try:
        with open(os.path.join(folder, "Testing", "Temporary",
                               "CTestCostData.txt")) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 3:
                    try:
                        costs[fields[0]] = float(fields[2])
                    except ValueError:
                        pass
    except OSError:
        pass
    return costs


def targets(s):
    return [f"speller_{s.stem}", f"speller_{s.stem}_timing_off",
            f"guarded_check_{s.stem}", f"op_times_{s.stem}"]


def configure(preset, folder, sources):
    copies = ";".join(s.copy for s in sources)
    # Keyed by the copy's own stem, which the build reads before it
    # numbers one that is taken.
    headers = [f"-DSPELLER_DICTIONARY_HEADERS_"
               f"{os.path.splitext(os.path.basename(s.copy))[0]}={s.headers}"
               for s in sources]
    done = subprocess.run(
        ["cmake", "--preset", preset, "-B", folder, "-DREQUIRE_TEST_TOOLS=OFF",
         f"-DSPELLER_DICTIONARIES={copies}", *headers],
        cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        return tail(done.stdout, 30)
    # The build names a source's programs by another stem where its own is
    # taken by the project's.
    with open(os.path.join(folder, "dictionary_stems.txt")) as f:
        stems = dict(line.rstrip("\n").split("\t") for line in f if line)
    for s in sources:
        s.stem = stems.get(s.copy, s.stem)
    return None


def cmake_build(folder, names, keep_going=False):
    argv = ["cmake", "--build", folder, "--target", *names]
    if keep_going:
        argv += ["--", "-k", "0"]
    progress = Progress()

    def counted(line):
        m = re.match(r"^\[(\d+)/(\d+)\] ", line)
        if m:
            progress.count("built", int(m.group(1)), int(m.group(2)))

    status, out = followed(argv, counted)
    return None if status == 0 else out


def build_errors(log, s):
    """What a failed build says of its failure: the compiler's and the
    linker's error lines, the copy's path given back as the source's."""
    lines = [line.replace(s.copy, s.given) for line in log.splitlines()
             if re.search(r"\berror\b|multiple definition|undefined "
                          r"reference", line) and "ninja:" not in line]
    lines = list(dict.fromkeys(lines))
    return [line[:300] for line in lines[:6]] or tail(log, 10).splitlines()


def own_checks(sources, builds, args, work, start):
    """The judge's own bounded runs of each source's programs against the
    project's, and the suite: each source's pace first, which sets how
    much of the Bible the rest takes; then, for every source at once,
    check's word guarded and the process watched around the calls, in
    both builds, the works of the timing and those beyond the shipped
    lists compared with the project's, a run under strace, the tests that
    hold for any dictionary in both builds, and the differential fuzz
    beside them all on what they leave of the processors."""
    plain, sanitized = builds["default"], builds["sanitize"]
    step(start, f"the pace of {names(sources)}, on the large list and "
         f"{works.PROBE_WORDS:,} words taken through the Bible")
    paces(sources, plain, sanitized, work)
    planned = [(s, w) for s in sources if not s.stopped
               for w in plan(s, plain, sanitized, args, work)]
    going = [s for s in sources if not s.stopped]
    if not going:
        return
    step(start, "at once: their answers against the project's on the "
         "Bible, longer lists, a pipe and millions of words; the tests "
         "that hold for any dictionary, in both builds; and the "
         f"differential fuzz, {args.fuzz_seconds:.0f} s at least")
    progress = Progress(args.fuzz_seconds)
    # Each work weighed by the seconds foreseen for it, where an earlier
    # judge kept the project's run of it, and strace's run as the middle
    # one; else each run counted as one.
    foreseen = [w.pair.foreseen(w.lst, w.txt, w.feed) for _, w in planned]
    items = not foreseen or None in foreseen
    if items:
        foreseen = [1.0] * len(planned)
    for (_, w), seconds in zip(planned, foreseen):
        w.weight = seconds
    traced_weight = sorted(foreseen)[len(foreseen) // 2] if foreseen else 1
    progress.part("own runs", sum(foreseen) + traced_weight * len(going),
                  items)
    suites = Suites(going, builds, args.budget, progress)
    with tempfile.TemporaryDirectory(prefix="judge-fuzz-") as folder:
        until = os.path.join(folder, "done")
        with concurrent.futures.ThreadPoolExecutor(1) as fuzz_thread:
            fuzz = fuzz_thread.submit(fuzz_cases, going, plain, args, until)
            try:
                suites.start()
                own_runs(planned, going, plain, sanitized, suites, progress,
                         traced_weight)
                suites.wait()
            finally:
                # The fuzz ends with the rest, however that ended.
                with open(until, "w"):
                    pass
            found, count = fuzz.result()
    for s in going:
        s.log.append(("the differential fuzz",
                      f"{count} random lists and texts, seed {args.seed}"))
        if found.get(s.stem) and not s.stopped:
            fuzz_found(s, found[s.stem], sanitized, args)
    for s in going:
        # The suite is for what the own runs cannot show; a source whose
        # own runs broke a rule has its verdict already.
        s.set_aside = bool(s.broken)
        if not s.set_aside:
            for what, (cases, why, bound) in suites.results(s):
                judge_tests(cases, why, bound, what, [s])


def names(sources):
    shown = ", ".join(s.stem for s in sources[:3])
    return shown + (f" and {len(sources) - 3} more" if len(sources) > 3
                    else "")


def own_runs(planned, sources, plain, sanitized, suites, progress,
             traced_weight):
    """The works planned and a run of each source under strace, all at
    once, each pair's runs one after the other: the project's, where no
    earlier judge kept it, then the source's, bounded from the project's
    time.  The guarded runs
    come first, since a call that does not return is named there with the
    operation and the word it was on; a source that broke a rule is spared
    the rest, and its suite is stopped."""
    with concurrent.futures.ThreadPoolExecutor(
            differential.PROCESSORS) as pool:
        running = {pool.submit(w.run): (s, w) for s, w in planned}
        running.update({pool.submit(trace, s, plain): (s, None)
                        for s in sources})
        for result in concurrent.futures.as_completed(running):
            s, w = running[result]
            progress.tick("own runs", w.weight if w else traced_weight)
            # A guarded run of a source that hung may yet name the line.
            if result.cancelled() or s.stopped and not (
                    w and w.pair.watched and result.result()[1].hung):
                continue
            if w is None:
                traced(s, result.result())
            elif w.pair.watched:
                guarded(s, w, result.result())
            else:
                compared(s, w, sanitized, result.result())
            if s.stopped:
                for other, (t, _) in running.items():
                    if t is s:
                        other.cancel()
            if s.broken:
                suites.stop(s)


def paces(sources, plain, sanitized, work):
    """Each source's pace against the project's (works.Pace), from their
    guarded runs on the probe's words: in the plain build on the first
    words of the large list and on all of it, in the sanitized build on
    the first words, on the small list and the short text, and on the
    large list with the words it lacks; all sources' at once."""
    probes = ((plain, work["probe list"], work["probe"]),
              (plain, LARGE, work["probe"]),
              (sanitized, work["probe list"], work["probe"]),
              (plain, SMALL, SHORT), (plain, LARGE, work["misses"]))
    with concurrent.futures.ThreadPoolExecutor(
            differential.PROCESSORS) as pool:
        runs = {s: [pool.submit(guarded_pair(s, b, None).run_files, lst, txt)
                    for b, lst, txt in probes] for s in sources}
        for s in sources:
            figures = []
            for (b, lst, txt), run in zip(probes, runs[s]):
                theirs, ours, _, _ = run.result()
                report = ours.err.decode(errors="replace")
                if ours.hung and not s.stopped:
                    s.breaks("timeout", f"{probe_name(work, lst, txt)}, its "
                             f"word guarded ({b['name']}): yours "
                             f"{stopped_at(report)}",
                             f"the guarded run ({b['name']})", report)
                    s.stopped = "timeout"
                figures.append((differential.call_times(report),
                                differential.call_times(theirs.err.decode(
                                    errors="replace"))))
            if not s.stopped:
                s.pace = works.Pace(*figures, works.PROBE_LIST_WORDS,
                                    work["large words"])


def probe_name(work, lst, txt):
    """A probe's text and list in words."""
    name = {LARGE: "the large list", SMALL: "the small list"}.get(
        lst, f"the large list's first {works.PROBE_LIST_WORDS:,} words")
    text = {SHORT: "the short text",
            work["misses"]: f"{works.MISSES:,} words it lacks"}.get(
        txt, f"{works.PROBE_WORDS:,} words taken through the Bible")
    return f"{text} on {name}"


def plan(s, plain, sanitized, args, work):
    """The works of the source's own runs, on as much of the Bible, and in
    the sanitized build of the large list, as its pace can finish within
    the budget: the guarded runs first."""
    pace = s.pace
    large = work["large words"]
    # The sanitized build's runs load the large list, or as much of it as
    # a few of them can load within the budget.
    listed = pace.list_fitting("sanitized", args.budget / 4)
    san_list = LARGE
    if listed < large:
        san_list = works.first_words(work["folder"], LARGE, listed)
        s.notes.append(
            f"judged in the {sanitized['name']} build on the first "
            f"{listed:,} of the large list's {large:,} words: at its pace "
            f"load would take {minutes(pace.load('sanitized', large))} "
            "there")
    total = work["bible words"]
    processors = differential.PROCESSORS

    def cost(words):
        # The runs over the Bible's words, as plan lists them below: the
        # longest, or all of them spread over the processors.
        runs = [("sanitized", listed, words, works.GUARDED),
                ("plain", large, words, works.GUARDED)] + \
            [("plain", large, words, 1)] * 3 + \
            [("sanitized", listed, words, 1),
             ("sanitized", listed, works.BIG_TIMES * words, 1)] + \
            [("plain", 0, words, 1), ("sanitized", 0, words, 1)]
        each = [pace.seconds(*r) for r in runs]
        return max(max(each), sum(each) / processors)

    words = works.fitting(cost, total, args.budget)
    if words < total:
        part = works.cut_after(work["bible data"], words)
        words = len(works.WORD.findall(part))
        s.notes.append(f"judged on the first {words:,} of the Bible's "
                       f"{total:,} words: at its pace the whole would take "
                       f"{minutes(cost(total))}")
    bible, big = works.texts(work["folder"], BIBLE,
                             words if words < total else 0)

    def pair(b, kind):
        program = (f"speller_{s.stem}" if kind == "timed" else
                   f"speller_{s.stem}_timing_off")
        slower = SLOWER if b is sanitized else 1
        p = differential.Pair(b[kind], f"{b['folder']}/speller/{program}",
                              SCALE * slower, FLOOR, env=sanitizer_env(b))
        p.pace = pace.slower(build_kind(b))
        p.cap = s.cap
        p.cache = PROJECT_RUNS
        p.build = b
        return p

    def on(b):
        return san_list if b is sanitized else LARGE

    bible_what = ("the Bible" if words == total else
                  f"the Bible's first {words:,} words")
    runs = [Work(guarded_pair(s, b, pace), on(b), bible,
                 f"{bible_what} on the large list, its word guarded "
                 f"({b['name']})")
            for b in (sanitized, plain)]
    for lst, txt, what in ((LARGE, bible, f"{bible_what} on the large list"),
                           (LARGE, work["empty"],
                            "an empty text on the large list"),
                           (work["empty"], bible,
                            f"{bible_what} on an empty list"),
                           (SMALL, SHORT, "the short text on the small list")):
        for b, kind in ((plain, "timed"), (plain, "untimed"),
                        (sanitized, "untimed")):
            runs.append(Work(pair(b, kind), on(b) if lst == LARGE else lst,
                             txt, f"{what} ({kind}, {b['name']})"))
    # The longer list where its load can end within the budget, with as
    # much of its text as the rest of the budget can check.
    for b in (plain, sanitized):
        what = f"a list longer than any shipped one (untimed, {b['name']})"
        kind = build_kind(b)
        total = work["long text words"]
        asked = works.fitting(
            lambda n: pace.long_seconds(kind, work["long words"], n),
            total, args.budget)
        seconds = pace.long_seconds(kind, work["long words"], asked)
        if seconds > args.budget:
            s.notes.append(f"not tried: {what}: at its pace its load alone "
                           f"would take {minutes(seconds)}")
            continue
        text = work["long text"]
        if asked < total:
            text = works.first_lines(work["folder"], text, asked)
            what += f", {asked:,} of its text's {total:,} words"
        runs.append(Work(pair(b, "untimed"), work["long"], text, what))
    return runs + [
        Work(pair(plain, "untimed"), work["shuffled"], bible,
             f"{bible_what} on the large list shuffled (untimed, plain)"),
        Work(pair(plain, "untimed"), "/dev/stdin", SHORT,
             "the short text on the large list read through a pipe "
             "(untimed, plain)", feed=work["large data"]),
        Work(pair(sanitized, "untimed"), san_list, big,
             f"{bible_what} {works.BIG_TIMES} times over on the large list "
             f"(untimed, {sanitized['name']})"),
        Work(pair(plain, "untimed"), work["absent"], SHORT,
             "a list that does not exist (untimed, plain)",
             rule="load-answer"),
    ]


def build_kind(b):
    return "plain" if b["name"] == "plain" else "sanitized"


class Work:
    """One pair's runs on a list and a text, with feed on standard input
    where the list is read through a pipe; rule, where given, is the one
    that any difference there breaks."""

    def __init__(self, pair, lst, txt, what, feed=None, rule=None):
        self.pair, self.lst, self.txt, self.what = pair, lst, txt, what
        self.feed, self.rule = feed, rule
        self.weight = 1.0  # its share of the own runs' progress

    def run(self):
        start = time.monotonic()
        try:
            return self.pair.run_files(self.lst, self.txt, feed=self.feed)
        finally:
            self.seconds = time.monotonic() - start

    def title(self):
        """What the work is, and how long its two runs took."""
        return f"{self.what}, {getattr(self, 'seconds', 0):.1f} s"

    def text(self):
        with open(self.txt, "rb") as f:
            return f.read()


def sanitizer_env(b):
    """The environment of a run of build b: the sanitized one's options,
    with a helper's stack frames kept after it returns, so that a read of
    them is seen, and a stack for an abort, which names its line."""
    if b["name"] == "plain":
        return None
    env = dict(os.environ)
    env.update(test_environment("sanitize"))
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + \
        ":detect_stack_use_after_return=1:handle_abort=1"
    return env


def minutes(seconds):
    return (f"{seconds:.0f} s" if seconds < 120 else
            f"{seconds / 60:.0f} min" if seconds < 7200 else
            f"{seconds / 3600:.0f} h")


def fuzz_cases(sources, plain, args, until):
    """The differential fuzz of the plain build's programs, every source's
    on each case, for --fuzz-seconds and then until the file until
    exists: the smallest mismatch of each source, shrunk, and the cases
    run."""
    pairs = {}
    for s in sources:
        pairs[s.stem] = [
            differential.Pair(plain[kind], f"{plain['folder']}/speller/"
                              f"{program}", SCALE, FLOOR)
            for kind, program in (
                ("untimed", f"speller_{s.stem}_timing_off"),
                ("timed", f"speller_{s.stem}"))]
        for p in pairs[s.stem]:
            p.pace = s.pace.slower()
    return differential.fuzz(pairs, args.fuzz_seconds, args.seed,
                             words_of(LARGE), until=until)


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
            said = stuck(s, sanitized, sanitized, *paths)
            if said is None:
                return
            lines = case_lines(s, "timeout", pair, found.words, found.text,
                               said[0], found.theirs, found.ours)
            s.breaks("timeout", "\n".join(lines), seen_by, said[1],
                     small=True)
            s.stopped = "timeout"
            return
        if found.rule != "leaves":
            # The same case in the sanitized build, whose report names
            # the line where the plain build only crashed or answered.
            again = differential.Pair(
                sanitized["untimed"], f"{sanitized['folder']}/speller/"
                f"speller_{s.stem}_timing_off", SCALE * SLOWER, FLOOR,
                env=sanitizer_env(sanitized))
            again.pace = s.pace.slower("sanitized")
            _, ours, _, _ = again.run_files(*paths)
            seen = ours.err.decode(errors="replace")
            if reported_rule(seen, s):
                report = seen + report
                seen_by += f", again in the {sanitized['name']} build"
            found.rule = reported_rule(report, s) or found.rule
    # A row keeps the first small case it was given, and its files.
    lines = [f"{what}: yours {found.sentence}"]
    if not s.broken.get(found.rule, {}).get("small"):
        lines = case_lines(s, found.rule, pair, found.words, found.text,
                           found.sentence, found.theirs, found.ours)
    s.breaks(found.rule, "\n".join(lines + important(report, s)), seen_by,
             report, small=True)
    if found.rule == "leaves":
        s.stopped = found.rule


def compared(s, w, sanitized, result):
    """The source's program against the project's on one work, from
    result, the pair's runs on it."""
    theirs, ours, bound, _ = result
    d = differential.compare(theirs, ours, w.text())
    if d is None:
        s.log.append((w.title(), "the same output and status as the "
                      "project's"))
        return
    rule, sentence = d
    report = ours.err.decode(errors="replace")
    if rule == "timeout":
        # Only a call that does not return is a hang: the guarded run on
        # the same work, each call watched, tells whether one did.
        said = stuck(s, w.pair.build, sanitized, w.lst, w.txt, w.feed)
        if said is None:
            s.notes.append(f"{w.what}: stopped after {bound:.0f} s, though "
                           "its guarded run ended, every call returning: "
                           "slow, not hung")
            return
        s.breaks("timeout", f"{w.what}: yours {said[0]}", w.what, said[1])
        s.stopped = "timeout"
        return
    if rule != "leaves":
        # A work made for one rule tells of it by other answers or another
        # status, not by what the source printed.
        rule = reported_rule(report, s) or (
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
        lines = small or lines + differential.differing_lines(theirs, ours)
    elif rule in ("answers", "size"):
        lines += differential.differing_lines(theirs, ours)
    elif rule == "prints":
        s.printed.update(line for line in report.splitlines()[:3] if line)
    s.breaks(rule, "\n".join(lines + important(report, s)), w.what, report,
             small=rule == "answers" and bool(small))
    if rule == "leaves":
        s.stopped = rule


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
        for word in differential.first_words(theirs, ours):
            text = word + b"\n"
            a, b = pair.run(folder, words, text)
            d = differential.compare(a, b, text)
            if d is None or d[0] != rule:
                continue
            # The list's words that the text's spell, in any case, often
            # show it alone; the shrinking goes on from there or from the
            # whole list.
            asked = {w.lower() for w in differential.text_words(text)}
            focused = b"".join(w + b"\n" for w in words.split()
                               if w.lower() in asked)
            a, b = pair.run(folder, focused, text)
            d = differential.compare(a, b, text)
            start = focused if d is not None and d[0] == rule else words
            shrunk, text = differential.shrink(pair, folder, start, text,
                                               rule, CASE_SECONDS)
            a, b = pair.run(folder, shrunk, text)
            d = differential.compare(a, b, text)
            if d is None or d[0] != rule:
                shrunk = words
                a, b = pair.run(folder, shrunk, text)
                d = differential.compare(a, b, text) or (rule, "differs")
            return case_lines(s, rule, pair, shrunk, text, d[1], a, b)
    return []


def case_lines(s, rule, pair, words, text, sentence, theirs, ours):
    """The lines of a row's case: the list and the text, written in
    build-judge/cases/STEM/RULE/, what yours did on them, the command
    that runs it again and the lines that differ."""
    folder = os.path.join(HOME, "cases", s.stem, rule)
    os.makedirs(folder, exist_ok=True)
    paths = [works.write(os.path.join(folder, name), data)
             for name, data in (("list", words), ("text", text))]
    # Run again at the files' own paths, which a sentence may quote.
    if rule not in ("timeout", "leaves"):
        a, b, _, _ = pair.run_files(*paths)
        d = differential.compare(a, b, text)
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
        lines += differential.differing_lines(theirs, ours)
    return lines


def plural(n, what):
    return f"{n:,} {what}{'' if n == 1 else 's'}"


def guarded(s, w, result):
    """check given its word in guarded pages (judge/guarded_check.cc), and
    the process watched around the calls, against the project's
    dictionary in the same harness, from result, the pair's runs."""
    theirs, ours, bound, _ = result
    report = ours.err.decode(errors="replace")
    grown = differential.memory_grown(report) - \
        differential.memory_grown(theirs.err.decode(errors="replace"))
    if grown > GROWTH_KB and not any("memory grows" in n for n in s.notes):
        s.notes.append(f"its memory grows with the text: {grown / 1024:.0f} "
                       f"MiB more than the project's over {w.what}")
    rule = reported_rule(report, s)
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
        d = differential.compare(theirs, ours, w.text())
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
            lines += differential.differing_lines(theirs, ours, 4)
    s.log.append((w.title(), "\n".join(lines + [report.rstrip("\n")])))
    if lines:
        lines[0] = f"{w.what}: {lines[0]}"
    else:
        lines = [f"{w.what}:"]
    # A run that ended inside a call ended by that call's doing.
    s.breaks(rule, "\n".join(lines + important(report, s)), w.what, report,
             operation=ours.ended_in if rule == "ends" else None)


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


def guarded_pair(s, b, pace):
    """The project's guarded run and the source's in build b, each call of
    the source's watched and, when one hangs, asked with SIGTERM where it
    is.  The whole run is bounded only by the pace, which is not known
    before the first."""
    probe = f"{b['folder']}/speller/guarded_check"
    p = differential.Pair(probe, f"{probe}_{s.stem}", GUARDED_SCALE, FLOOR,
                          stop=signal.SIGTERM, watched=True,
                          env=sanitizer_env(b))
    p.pace = pace.slower(build_kind(b)) if pace else PROBE_PACE
    p.cap = s.cap
    p.cache = PROJECT_RUNS
    p.build = b
    return p


def stopped_at(report):
    """The guarded run's own words on where it was stopped."""
    m = re.search(r"guarded_check: (.* did not return.*)", report)
    return m.group(1) if m else "did not return from a call"


def reported_rule(report, s):
    """The rule that a report of valgrind, a sanitizer, the C library or
    the guarded run tells of, or what the source printed on its own."""
    for pattern, rule in REPORT_RULES:
        if pattern.search(report):
            return rule
    if any(line in report for line in s.printed):
        return "prints"
    return None


def trace(s, plain):
    """The system calls of one run under strace, for the files it writes
    anywhere and the processes it starts: its lines, or None when strace
    is missing."""
    if shutil.which("strace") is None:
        return None
    with tempfile.TemporaryDirectory(prefix="judge-trace-") as folder:
        trace_file = os.path.join(folder, "trace")
        program = f"{plain['folder']}/speller/speller_{s.stem}_timing_off"
        differential.run_bounded(
            ["strace", "-f", "-qq", "-o", trace_file, "-e",
             "trace=%file,%process", program, LARGE, SHORT],
            max(FLOOR, 60.0), cwd=folder)
        with open(trace_file, errors="replace") as f:
            return f.read().splitlines()


def traced(s, lines):
    """The rows of what the run under strace did: files written, processes
    started."""
    if lines is None:
        s.log.append(("strace", "not installed: files written outside the "
                      "working folder were not looked for"))
        return
    done = []
    for line in lines:
        call = re.match(r"\d+ +(\w+)\((.*)\) += (-?\d+)", line)
        if not call or call.group(3).startswith("-"):
            continue
        name, arguments = call.group(1), call.group(2)
        if name in ("fork", "vfork", "clone", "clone3"):
            # A thread is no process: whether one is left running is for
            # the guarded run to tell, when unload has returned.
            if "CLONE_THREAD" not in arguments:
                done.append("started a process")
        elif name in ("open", "openat", "creat") and (
                name == "creat" or re.search(r"O_WRONLY|O_RDWR|O_CREAT",
                                             arguments)):
            path = re.search(r'"([^"]*)"', arguments)
            done.append(f"opened {path.group(1) if path else '?'} to write")
        elif name in ("mkdir", "mkdirat", "unlink", "unlinkat", "rename",
                      "renameat", "renameat2", "link", "linkat", "symlink",
                      "symlinkat", "truncate", "chmod", "fchmodat"):
            done.append(f"{name}({arguments[:60]})")
    if done:
        unique = list(dict.fromkeys(done))
        s.breaks("leaves", "the short text on the large list, under strace: "
                 "yours " + "; ".join(unique[:4]), "a run under strace")


class Suites:
    """The tests that hold for any dictionary, for each source in each
    build, run beside the judge's own runs, a ctest for each in a session
    of its own, so that the tests of a source whose own runs broke a rule
    can be stopped."""

    def __init__(self, sources, builds, budget, progress):
        self.sources, self.builds = sources, builds
        self.budget, self.progress = budget, progress
        self.jobs = [(s, preset) for s in sources for preset, _ in BUILDS]
        # Processors for each ctest, of those the other runs leave.
        self.each = max(1, differential.PROCESSORS // (2 * len(self.jobs)))
        self.pool = concurrent.futures.ThreadPoolExecutor(
            max(1, min(len(self.jobs), differential.PROCESSORS)))
        self.sessions = {}  # the stem: the sessions of its ctests
        self.stopped = set()
        self.lock = threading.Lock()
        self.runs = {}
        # Each job's tests by name, and the seconds that each took in the
        # build before, as ctest keeps them, or 1 where none is known.
        self.weights = {}
        for s, preset in self.jobs:
            b = builds[preset]
            tests = [t for t in b["tests"] if t.startswith(s.stem + ".")]
            self.weights[(s, preset)] = {t: b["costs"].get(t, 1.0)
                                         for t in tests}
        known = all(b["costs"] for b in builds.values())
        # The tests under way: (job, name): when each started.
        self.started = {}
        progress.part("tests", sum(sum(w.values())
                                   for w in self.weights.values()),
                      items=not known, under_way=self.under_way)

    def start(self):
        self.runs = {job: self.pool.submit(self.run, *job)
                     for job in self.jobs}

    def under_way(self):
        """The seconds of the tests under way so far, each short of the
        seconds it took before."""
        now = time.monotonic()
        with self.lock:
            return sum(min(now - began, 0.9 * self.weights[job][name])
                       for (job, name), began in self.started.items())

    def wait(self):
        self.pool.shutdown(wait=True)

    def stop(self, s):
        """Stops the source's tests, now and any that start later."""
        with self.lock:
            self.stopped.add(s.stem)
            s.suite_stopped = True
            for sid in self.sessions.get(s.stem, []):
                differential.kill_session(sid)

    def results(self, s):
        """(the build's name, (cases, why, bound)) of each build whose
        tests of the source ended."""
        return [(dict(BUILDS)[preset], self.runs[(s, preset)].result())
                for preset, _ in BUILDS
                if self.runs[(s, preset)].result() is not None]

    def run(self, s, preset):
        """The source's tests in the build, each bounded, in a scratch
        folder that goes with them: the cases of ctest's JUnit report and
        the bound, or None and why there are none; None when stopped."""
        job = (s, preset)
        weights = self.weights[job]
        if s.stem in self.stopped:
            self.progress.tick("tests", sum(weights.values()))
            return None
        b = self.builds[preset]
        env = dict(os.environ)
        env.update(test_environment(preset))
        # valgrind's runs load a long list twice, at valgrind's pace, which
        # may be a hundred times a dictionary's own: for a source whose
        # load is slow, as much of the large list as it can load so
        # within the budget.
        words = s.pace.list_fitting("plain", self.budget / VALGRIND_LOADS)
        if b["name"] == "plain" and words < s.pace.large:
            env["VALGRIND_LONG_LIST"] = works.first_words(
                os.path.join(HOME, "work"), LARGE, words)
            env["VALGRIND_SLOW"] = f"speller_{s.stem} " \
                f"speller_{s.stem}_timing_off"
            s.notes.append(f"valgrind's runs in the tests loaded the first "
                           f"{words:,} words of the large list, which its "
                           "load can end within the budget")
        bound = round(test_bound(s, build_kind(b)))
        with tempfile.TemporaryDirectory(prefix="judge-tests-") as scratch:
            env["TMPDIR"] = scratch
            junit = os.path.join(scratch, "tests.xml")
            done = set()

            def started(child):
                with self.lock:
                    self.sessions.setdefault(s.stem, []).append(child.pid)
                    if s.stem in self.stopped:
                        differential.kill_session(child.pid)

            def counted(line):
                began = re.match(r"^ +Start +\d+: (\S+)$", line)
                ended = re.match(r"^ *\d+/\d+ Test +#\d+: (\S+) ", line)
                name = (began or ended or [None, None])[1]
                if name not in weights:
                    return
                with self.lock:
                    if began:
                        self.started[(job, name)] = time.monotonic()
                    else:
                        self.started.pop((job, name), None)
                if ended:
                    done.add(name)
                    self.progress.tick("tests", weights[name])

            _, out = followed(
                ["ctest", "--test-dir", b["folder"], "-L",
                 f"^dictionary_{s.stem}$", "-j", str(self.each),
                 "--timeout", str(bound), "--output-junit", junit],
                counted, env=env, started=started)
            with self.lock:
                for key in [k for k in self.started if k[0] == job]:
                    del self.started[key]
            self.progress.tick("tests", sum(w for t, w in weights.items()
                                            if t not in done))
            if s.stem in self.stopped:
                return None
            if not os.path.exists(junit):
                return None, "ctest wrote no results: " + tail(out, 5), bound
            return list(ET.parse(junit).getroot().iter("testcase")), "", \
                bound


def test_bound(s, build):
    """The bound of one of the source's tests in the build, from its pace:
    a test runs up to TEST_RUNS runs of small lists and texts, and a few
    of the large list, under valgrind in the plain build."""
    if s.pace is None:
        return TEST_BOUND
    return TEST_BOUND + TEST_RUNS * s.pace.tiny_run(build) + \
        TEST_LARGE_RUNS * s.pace.load(build, s.pace.large)


def judge_tests(cases, why, bound, what, sources):
    """A broken rule for each failing test of the cases, by what its
    output says; each source's tests that ran are counted as
    checks/tests_ran.sh counts a suite's, skips aside."""
    if cases is None:
        for s in sources:
            s.breaks("build", why, f"ctest, {what}")
        return
    for s in sources:
        ran, failed, skipped = 0, 0, []
        for case in cases:
            name = case.get("name")
            if not name.startswith(s.stem + "."):
                continue
            test = name[len(s.stem) + 1:]
            out = (case.findtext("system-out") or "").replace(s.copy, s.given)
            skip = case.find("skipped")
            if case.get("status") == "notrun" and skip is not None and \
                    "SKIP" in (skip.get("message") or ""):
                reason = skip_reason(out)
                skipped.append(f"{test}: {reason}")
                note = f"{family(test)} not tried: {reason}"
                if "mmap" in reason and note not in s.notes:
                    s.notes.append(note)
                continue
            ran += 1
            if case.get("status") == "run" and case.find("failure") is None:
                continue
            failed += 1
            s.log.append((f"{test}, {what}", out))
            timed_out = re.search(r"Timeout|timed? ?out", out) or \
                float(case.get("time") or 0) >= bound - 1
            rule = "timeout" if timed_out else test_rule(test, out, s)
            case_text = (f"{test}: did not end within its bound of {bound} "
                         "s, scaled from the source's pace"
                         if rule == "timeout" else
                         "\n".join([test] + important(out, s)))
            s.breaks(rule, case_text, f"{family(test)} ({what})", out)
        s.log.append((f"the tests, {what}", f"{ran} ran, {failed} of "
                      "them failed; skipped: " + ("; ".join(skipped) or
                                                 "none")))
        if ran == 0:
            s.breaks("build", f"none of its tests ran, {what}", "ctest")


def test_rule(test, out, s):
    """The rule that a failing test's output tells of."""
    rule = reported_rule(out, s)
    if rule:
        return rule
    status = re.search(r"with status (\d+)", out)
    if status and int(status.group(1)) > 128 or "killed by SIG" in out:
        return "ends"
    if PRINTED.search(out):
        return "prints"
    if "DictionaryFailsAtEveryOffset" in test:
        return "read-error"
    if "valgrind" in test:
        return "ends"
    # Other words printed, where check is known to write its word, are
    # that write's doing: the run prints the word that check was given.
    return "word-written" if "word-written" in s.broken else "answers"


def family(test):
    """A test run for many values, "NAME/(...)" or "NAME/N", by its name."""
    return re.sub(r"/(\(.*\)|\d+)$", "", test)


def skip_reason(out):
    m = re.search(r"Skipped\s*\n?(.*)", out)
    return (m.group(1).strip() if m else out.strip().splitlines()[-1:] and
            out.strip().splitlines()[-1])[:120] or "no reason given"


def test_environment(name):
    """The environment of a test preset of CMakePresets.json, with that of
    the presets it inherits."""
    with open(os.path.join(ROOT, "CMakePresets.json")) as f:
        presets = {p["name"]: p for p in json.load(f)["testPresets"]}
    env = {}
    while name in presets:
        env = {**presets[name].get("environment", {}), **env}
        name = presets[name].get("inherits")
    return env


def timed(sources, plain, args, picture):
    """Each source's timing rows against the project's (judge/timing.py),
    on as much of the Bible as the slowest source's rounds can time within
    the budget, drawn in picture, or why there are none."""
    folder = f"{plain['folder']}/speller"
    rounds = args.rounds
    with open(BIBLE, "rb") as f:
        total = len(works.WORD.findall(f.read()))
    # Each round runs op_times, the timed and the untimed speller RUNS
    # times each, and takes three peaks of memory: one on the text and
    # two on an empty text, one of them loading the large list.
    each_round = 3 * timing_rows.measure.RUNS + 2
    words = min(s.pace.timing_fitting(total, args.budget, rounds, each_round)
                if s.pace else total for s in sources)
    bible = BIBLE
    if words < total:
        bible, _ = works.texts(os.path.join(HOME, "work"), BIBLE, words)
        for s in sources:
            s.notes.append(f"timed on the first {words:,} of the Bible's "
                           f"{total:,} words, which the slowest source's "
                           f"{rounds} rounds time within {args.budget:.0f} s")

    def programs(stem):
        suffix = f"_{stem}" if stem else ""
        return {"timed": f"{folder}/speller{suffix}",
                "untimed": f"{folder}/speller{suffix}_timing_off",
                "op_times": f"{folder}/op_times{suffix}"}

    empty = os.path.join(HOME, "work", "empty")
    words = {}
    for stem in [None] + [s.stem for s in sources]:
        done = subprocess.run([programs(stem)["timed"], LARGE, empty],
                              capture_output=True, text=True)
        m = re.search(r"WORDS IN DICTIONARY: +(\d+)", done.stdout)
        words[stem] = int(m.group(1)) if m else 0
    try:
        rows = timing_rows.time_sources([s.stem for s in sources], programs,
                                        words, LARGE, bible, rounds, say)
    except timing_rows.measure.Failed as e:
        return {"failed": str(e)}
    timing_rows.draw(rows, picture)
    return {"rows": rows, "picture": picture, "rounds": rounds}


def report(sources, timing, args, status, seconds):
    """One line for each source, one row for each broken rule, within
    the terminal's width; the whole of it, with the output of each failed
    test, in report.md, and the verdicts in JSON where asked."""
    out = []
    for s in sources:
        n = len(s.broken)
        verdict = ("every rule holds" if not n else
                   f"{n} rule{'s' if n > 1 else ''} broken")
        if s.pace and s.pace.words():
            verdict += f"; at its pace, {s.pace.words()}"
        if s.stem in timing.get("rows", {}):
            verdict += "; " + timing_rows.summary(timing["rows"][s.stem])
        out += wrapped("", f"{s.stem} ({s.given}): {verdict}")
        for note in s.notes:
            out += wrapped("  note: ", note)
        for rule, entry in s.broken.items():
            out += wrapped(f"  {rule}: ", RULES[rule])
            for i, line in enumerate(entry["case"].splitlines()[:12]):
                out += wrapped("    case: " if i == 0 else "      ", line)
            if entry["place"]:
                out += wrapped("    place: ", entry["place"])
            seen = entry["seen_by"]
            more = f"; and {len(seen) - 3} more" if len(seen) > 3 else ""
            out += wrapped("    seen by: ", "; ".join(seen[:3]) + more)
        if s.stopped and s.suite_stopped:
            out += wrapped("  ", "the tests that hold for any dictionary "
                           "were stopped, since they would repeat a run "
                           "that " + ("hung" if s.stopped == "timeout" else
                                      "left something behind"))
        elif s.set_aside:
            out += wrapped("  ", "the tests that hold for any dictionary "
                           "are set aside: its own runs had broken a rule")
    if timing.get("failed"):
        out += wrapped("timing: ", "the timing stopped: " + timing["failed"])
    if timing.get("rows"):
        out.append("")
        out += timing_rows.table(timing["rows"], timing["rounds"])
        out += wrapped("", f"the timing drawn: {rel(timing['picture'])}")
    md = os.path.join(HOME, "report.md")
    out.append("")
    out.append("every rule holds" if status == 0 else "a rule fails")
    out += wrapped("", "the whole report, with the output of each failed "
                   f"test: {rel(md)} ({seconds:.0f} s, fuzz seed "
                   f"{args.seed})")
    print("\n".join(out))
    with open(md, "w") as f:
        f.write(f"# The judge's report\n\nfuzz seed {args.seed}, "
                f"{seconds:.0f} s\n\n")
        for s in sources:
            f.write(f"## {s.stem} ({s.given})\n\n")
            for rule, entry in s.broken.items():
                f.write(f"- **{rule}**: {RULES[rule]}\n\n```\n"
                        f"{entry['case']}\n```\n\nplace: "
                        f"{entry['place'] or 'none given'}; seen by: "
                        f"{'; '.join(entry['seen_by'])}\n\n")
            for title, text in s.log:
                f.write(f"### {title}\n\n```\n{text.rstrip()}\n```\n\n")
        f.write("\n".join(out[:-1]) + "\n")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"status": status, "dictionaries": [
                {"source": s.given, "stem": s.stem, "holds": not s.broken,
                 "broken": [{"rule": rule, "words": RULES[rule],
                             "case": entry["case"], "place": entry["place"],
                             "seen_by": entry["seen_by"]}
                            for rule, entry in s.broken.items()],
                 "timing": [{"what": r.what, "ratio": r.ratio.median,
                             "quartiles": [r.ratio.q1, r.ratio.q3],
                             "yours": r.yours, "project": r.theirs,
                             "unit": r.unit, "words": r.words}
                            for r in timing.get("rows", {}).get(s.stem, [])]}
                for s in sources]}, f, indent=1)


def wrapped(head, text):
    return terminal.wrapped(head, text)


def important(report, s):
    """The lines of a report that say what went wrong and where, each once,
    the process ids and addresses aside: its error lines, and its stack
    frames in the source judged."""
    name = os.path.basename(s.copy)
    kept, seen = [], set()
    for line in report.replace(s.copy, s.given).splitlines():
        line = line.strip()
        frame = re.match(r"(#\d+ |==\d+== +(at|by) )", line)
        if frame and name not in line and s.given not in line:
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


def words_of(path):
    with open(path, encoding="latin-1") as f:
        return f.read().split()


def show(data, most=60):
    text = repr(data)[1:]
    return text if len(text) <= most else text[:most] + "…'"


def reap():
    """Stops what is left of the judge's children: orphans of the runs."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        if int(stat[stat.rfind(")") + 2:].split()[1]) == os.getpid():
            try:
                os.kill(int(entry), signal.SIGKILL)
                os.waitpid(int(entry), 0)
            except (ProcessLookupError, ChildProcessError):
                pass


def followed(argv, on_line, env=None, started=None):
    """Runs argv in a session of its own, handing on_line each line of its
    output as it comes, and started the child once it runs.  Its exit
    status and its whole output."""
    lines = []
    with subprocess.Popen(argv, cwd=ROOT, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True,
                          errors="replace", start_new_session=True) as child:
        if started:
            started(child)
        for line in child.stdout:
            lines.append(line)
            on_line(line)
    return child.returncode, "".join(lines)


class Progress:
    """Says, at most every TICK seconds, how far the parts of a long step
    have come and about how long is left: the longest of what each part's
    pace so far foretells, and of the least seconds the step lasts.  A
    part's units are items, or the seconds that each item is foreseen to
    take, where those are known.  An estimate never grows while work ends,
    but for a line that says that the work is slower than foreseen."""

    def __init__(self, least=0.0):
        self.began = self.said = time.monotonic()
        self.least = least
        self.parts = {}  # name: [total, done, whether counted in items]
        # name: what the part's items under way have done, in its units
        self.under_way = {}
        self.left = None  # the estimate last said
        self.lock = threading.Lock()

    def part(self, name, total, items=True, under_way=None):
        """A part of total units; under_way, where given, says how many
        units its items under way have done."""
        self.parts[name] = [total, 0.0, items]
        if under_way:
            self.under_way[name] = under_way

    def tick(self, name, amount=1.0):
        """amount more of the part done."""
        with self.lock:
            self.parts[name][1] += amount
            self.say()

    def count(self, name, done, total):
        """done of total items of the part, as the work counts them."""
        with self.lock:
            self.parts[name] = [total, done, True]
            self.say()

    def say(self):
        now = time.monotonic()
        if now - self.said < TICK:
            return
        ran = now - self.began
        shown, lefts = [], [self.least - ran]
        for name, (total, done, items) in self.parts.items():
            if done >= total:
                continue
            if name in self.under_way:
                done = min(total, done + self.under_way[name]())
            shown.append(f"{name} {done:.0f} of {total:.0f}" if items
                         else f"{name} {int(100 * done / total)}%")
            lefts.append(ran / done * (total - done) if done else 0)
        if not shown:
            return
        raw = max(lefts)
        words = "; ".join(shown)
        if self.left is not None:
            allowed = self.left - (now - self.said)
            if raw > allowed + max(TICK, allowed / 4):
                words += ", slower than foreseen"
            else:
                raw = max(1.0, min(raw, allowed))
        self.said, self.left = now, raw
        say(f"         {words}: about {raw:.0f} s left")


def step(start, what):
    say("\n".join(terminal.wrapped(
        f"[{time.monotonic() - start:4.0f} s] ", what)))


def say(text):
    print(fitted(text), file=sys.stderr, flush=True)


def fitted(text):
    """text with each line wrapped at words to the terminal's width, its
    later lines indented as far as the line was."""
    lines = []
    for line in text.split("\n"):
        rest = line.lstrip(" ")
        lines += terminal.wrapped(line[:len(line) - len(rest)], rest)
    return "\n".join(lines)


def rel(path):
    """path from the working folder when it lies below it, else whole."""
    shown = os.path.relpath(path)
    return path if shown.startswith("..") else shown


def tail(text, n):
    return "\n".join(text.rstrip().splitlines()[-n:])


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(2)
    except Exception as e:  # the judge's own fault, said in one line
        print(f"the judge failed: {type(e).__name__}: {e}")
        sys.exit(2)
