#!/usr/bin/env python3
"""A dictionary of one's own, judged: the tests that hold for any
dictionary, against speller built with each source, in a build with
valgrind's runs and in an ASan and UBSan one; then its time and memory
against the project's, from bench/run.py's dictionaries and memory groups.
Prints one table, and exits 1 when a test fails, 0 when every one holds.

    python3 checks/dictionary.py [--rounds N] SOURCE...

script/dictionary.sh installs what it needs and runs it.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The builds, by their presets, and what each adds to the plain tests.
BUILDS = (("default", "with valgrind's runs"),
          ("sanitize", "under ASan and UBSan"))
# What the tests of a dictionary need built: the test program, which
# depends on every speller, and the fault library it preloads.
TARGETS = ("speller_tests", "fault_injection")
# Rounds of the timing, fewer than a whole benchmark's, so that the judge
# answers in minutes; the spread of each ratio says what that costs.
ROUNDS = 7
# The lines of a failing test's output that say why: a test's own
# failure, a sanitizer's or valgrind's report, and the frames of the
# source judged.
WHY = re.compile(r"Failure$|^Expected|^Actual|^Value of|^Which is|"
                 r"^(got|want)|runtime error|^SUMMARY:|ERROR: \w+Sanitizer|"
                 r"==\d+== (Invalid|Mismatched|Conditional|Use of|"
                 r"\d+ bytes in|.*definitely lost|.*indirectly lost)|"
                 r"failed:|, want |exited with")
# What tells two reports of one fault apart and says nothing of it: the
# process's id and the addresses.
NOISE = re.compile(r"==\d+==|0x[0-9a-f]+")
# The lines of why kept for a test, and beyond them those that name the
# source judged.
WHY_LINES = 10
# A case of a test run for many values, "NAME/(...)" or "NAME/N".
CASE = re.compile(r"/(\(.*\)|\d+)$")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=ROUNDS, metavar="N",
                        help=f"rounds of the timing ({ROUNDS})")
    parser.add_argument("sources", nargs="+", metavar="SOURCE")
    args = parser.parse_args()
    sources = [os.path.abspath(s) for s in args.sources]
    for given, path in zip(args.sources, sources):
        if not os.path.isfile(path):
            parser.error(f"{given}: no such file")
    stems = [os.path.splitext(os.path.basename(s))[0] for s in sources]
    tests = "^(" + "|".join(re.escape(s) for s in stems) + r")\."
    start = time.monotonic()
    steps = 2 * len(BUILDS) + 1

    rows, failed = [], False
    for i, (preset, what) in enumerate(BUILDS):
        progress(2 * i + 1, steps, f"building the {preset} preset with "
                 + ", ".join(args.sources), start)
        log = build(preset, sources)
        if log is not None:
            rows.append(("contract", f"the build {what}", "fails",
                         last_lines(log, 20)))
            failed = True
            continue
        progress(2 * i + 2, steps, f"the tests {what}", start)
        ran, broken = run_tests(preset, tests, sources)
        if ran == 0:
            rows.append(("contract", f"the tests {what}", "none ran", ""))
            failed = True
        for name, why in broken:
            rows.append(("contract", name, "fails", why))
            failed = True
        if ran and not broken:
            rows.append(("contract", f"the tests {what}",
                         f"all {ran} hold", ""))

    progress(steps, steps, "time and memory against the project's "
             f"dictionary, {args.rounds} rounds", start)
    rows += figures(args.sources, args.rounds)

    print("| part | what | result | detail |")
    print("| --- | --- | --- | --- |")
    for part, what, result, detail in rows:
        print(f"| {part} | {what} | {result} | {cell(detail)} |")
    print()
    print("every rule holds" if not failed else
          "a rule fails: its row says why")
    return 1 if failed else 0


def progress(step, steps, what, start):
    print(f"[{step}/{steps}, {time.monotonic() - start:.0f} s] {what}",
          file=sys.stderr, flush=True)


def build(preset, sources):
    """Configures and builds the preset with the sources; None when that
    worked, else what it printed."""
    with tempfile.TemporaryFile("w+") as out:
        for step in (["cmake", "--preset", preset, "-DREQUIRE_TEST_TOOLS=OFF",
                      f"-DSPELLER_DICTIONARIES={';'.join(sources)}"],
                     ["cmake", "--build", "--preset", preset, "--target",
                      *TARGETS]):
            if subprocess.run(step, cwd=ROOT, stdout=out,
                              stderr=subprocess.STDOUT).returncode != 0:
                out.seek(0)
                return out.read()
    return None


def run_tests(preset, tests, sources):
    """Runs the tests named by the pattern in the preset's build: how many
    ran, skips aside, and the name and the why of each that failed."""
    with tempfile.TemporaryDirectory() as scratch:
        junit = os.path.join(scratch, "tests.xml")
        subprocess.run(["ctest", "--preset", preset, "-R", tests,
                        "--output-junit", junit], cwd=ROOT,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(junit):
            return 0, []
        suite = ET.parse(junit).getroot()
    ran, broken = 0, {}
    files = tuple(os.path.basename(s) + ":" for s in sources)
    for case in suite.iter("testcase"):
        if case.get("status") != "run" and case.find("failure") is None:
            continue
        ran += 1
        if case.find("failure") is None:
            continue
        # The cases of one test fail alike: the first speaks for them.
        name = CASE.sub("", case.get("name"))
        if name in broken:
            broken[name][0] += 1
            continue
        out = case.findtext("system-out") or ""
        broken[name] = [1, why(out, files) or
                        last_lines(out, 8).splitlines()]
    return ran, [(name if n == 1 else f"{name}, {n} of its cases", lines)
                 for name, (n, lines) in broken.items()]


def why(out, files):
    """The lines of a failed test's output that say why it failed, each
    once: a report that a test quotes in its message, its lines joined by
    escaped newlines, is cut back into lines first."""
    picked, seen = [], set()
    for line in out.replace("\\n", "\n").splitlines():
        line = line.strip()
        if not (WHY.search(line) or any(f in line for f in files)):
            continue
        key = NOISE.sub("", line)
        if key not in seen:
            seen.add(key)
            picked.append(line[:200])
    return (picked[:WHY_LINES]
            + [line for line in picked[WHY_LINES:]
               if any(f in line for f in files)][:3])


def figures(given, rounds):
    """The dictionaries and memory rows of bench/run.py for the sources."""
    with tempfile.TemporaryDirectory() as out:
        argv = [sys.executable, os.path.join(ROOT, "bench", "run.py"),
                "--groups", "dictionaries,memory", "--rounds", str(rounds),
                "--out", out]
        for source in given:
            argv += ["--dictionary", source]
        done = subprocess.run(argv, cwd=ROOT, stdout=subprocess.DEVNULL)
        path = os.path.join(out, "results.md")
        if done.returncode != 0 or not os.path.exists(path):
            return [("time and memory", "bench/run.py", "fails", "")]
        with open(path) as f:
            # Its head and the line under it are no rows.
            table = [line for line in f if line.startswith("| ")][2:]
    rows = []
    for line in table:
        cells = [c.strip() for c in line.strip().strip("|").split(" | ")]
        group, what, figure, against, ratio, spread, n = cells[:7]
        part = "time" if group == "dictionaries" else "memory"
        result = f"{ratio} ({spread}, {n} rounds)" if ratio else figure
        rows.append((part, what, result,
                     f"{figure} against {against}" if against else ""))
    return rows


def last_lines(text, n):
    return "\n".join(text.rstrip().splitlines()[-n:])


def cell(detail):
    """A detail, one line or several, as one cell of the table."""
    lines = detail if isinstance(detail, list) else detail.splitlines()
    return "<br>".join(line.replace("|", "\\|") for line in lines)


if __name__ == "__main__":
    sys.exit(main())
