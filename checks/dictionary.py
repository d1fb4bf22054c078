#!/usr/bin/env python3
"""A dictionary of one's own, judged: the tests that hold for any
dictionary, against speller built with each source, in a build with
valgrind's runs and in an ASan and UBSan one; then its time and memory
against the project's, from bench/run.py's dictionaries and memory groups.
Prints one table, and exits 1 when a rule fails or cannot be judged, 0
when every one holds.

    python3 checks/dictionary.py [--rounds N] SOURCE...

script/dictionary.sh installs what it needs and runs it.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The builds, by their presets, each in a folder of its own, so that the
# builds of the presets' own folders are left as they were.
BUILDS = (("default", "with valgrind's runs"),
          ("sanitize", "under ASan and UBSan"))
# What the tests of a dictionary need built: the test program, which
# depends on every speller, and the fault library it preloads.
TARGETS = ("speller_tests", "fault_injection")
# Rounds of the timing, fewer than a whole benchmark's, so that the judge
# answers in minutes; the spread of each ratio says what that costs.
ROUNDS = 7
# A source's name before its extension, as speller/CMakeLists.txt takes it.
STEM = re.compile(r"^[A-Za-z0-9_]+$")
# The lines of a failing test's output that say why: a test's own failure
# with its message, a sanitizer's or valgrind's report, and what
# test/valgrind_runs.sh prints of a run that went wrong.
WHY = re.compile(r"Failure$|^Expected|^Actual|^Value of|^Which is|"
                 r"runtime error|^SUMMARY:|ERROR: \w+Sanitizer|"
                 r"==\d+== (Invalid|Mismatched|Conditional|Use of|"
                 r"\d+ bytes in|.*definitely lost|.*indirectly lost)|"
                 r": exit status \d+, expected \d+$|printed something else")
# What tells two reports of one fault apart and says nothing of it: the
# process's id and the addresses.
NOISE = re.compile(r"==\d+==|0x[0-9a-f]+")
# A sanitizer's report, which a test may quote whole in one line.
REPORT = re.compile(r"ERROR: \w+Sanitizer|runtime error")
# The lines of why kept for a test, and beyond them those that name the
# source judged.
WHY_LINES = 10
# A case of a test run for many values, "NAME/(...)" or "NAME/N".
CASE = re.compile(r"/(\(.*\)|\d+)$")
# ctest's reasons for a test that did not run because it was to be
# skipped; any other, such as a program not found, is a failure.
SKIPS = ("SKIP_REGULAR_EXPRESSION_MATCHED", "SKIP_RETURN_CODE")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=ROUNDS, metavar="N",
                        help=f"rounds of the timing, two or more ({ROUNDS})")
    parser.add_argument("sources", nargs="+", metavar="SOURCE")
    args = parser.parse_args()
    if args.rounds < 2:
        parser.error("--rounds: a spread needs two rounds or more")
    sources = [os.path.abspath(s) for s in args.sources]
    stems = [os.path.splitext(os.path.basename(s))[0] for s in sources]
    for given, path, stem in zip(args.sources, sources, stems):
        if not os.path.isfile(path):
            parser.error(f"{given}: no such file")
        if not STEM.match(stem):
            parser.error(f"{given}: a source's name is letters, digits and "
                         "underscores before its extension")
    if len(set(stems)) != len(stems):
        parser.error("two sources share a name before their extension")
    tests = "^(" + "|".join(stems) + r")\."
    start = time.monotonic()
    steps = 2 * len(BUILDS) + 1

    rows, failed, built = [], False, True
    for i, (preset, what) in enumerate(BUILDS):
        folder = os.path.join(ROOT, f"build-dictionary-{preset}")
        progress(2 * i + 1, steps, f"building the {preset} preset in "
                 f"{os.path.relpath(folder, ROOT)} with "
                 + ", ".join(args.sources), start)
        log = build(preset, folder, sources)
        if log is not None:
            rows.append(("contract", f"the build {what}", "fails",
                         errors(log)))
            failed, built = True, False
            continue
        progress(2 * i + 2, steps, f"the tests {what}", start)
        for stem, result, detail in judged(preset, folder, tests, stems,
                                           sources, what):
            rows.append(("contract", stem, result, detail))
            failed = failed or result != "holds"

    if built:
        progress(steps, steps, "time and memory against the project's "
                 f"dictionary, {args.rounds} rounds", start)
        figures, ok = timed(sources, args.rounds)
        rows += figures
        failed = failed or not ok

    print("| part | what | result | detail |")
    print("| --- | --- | --- | --- |")
    for part, what, result, detail in rows:
        print(f"| {part} | {what} | {result} | {cell(detail)} |")
    print()
    print("every rule holds" if not failed else
          "a rule fails, or could not be judged: its row says why")
    return 1 if failed else 0


def progress(step, steps, what, start):
    print(f"[{step}/{steps}, {time.monotonic() - start:.0f} s] {what}",
          file=sys.stderr, flush=True)


def build(preset, folder, sources):
    """Configures and builds the preset in the folder with the sources;
    None when that worked, else what it printed."""
    with tempfile.TemporaryFile("w+") as out:
        for step in (["cmake", "--preset", preset, "-B", folder,
                      "-DREQUIRE_TEST_TOOLS=OFF",
                      f"-DSPELLER_DICTIONARIES={';'.join(sources)}"],
                     ["cmake", "--build", folder, "--target", *TARGETS]):
            if subprocess.run(step, cwd=ROOT, stdout=out,
                              stderr=subprocess.STDOUT).returncode != 0:
                out.seek(0)
                return out.read()
    return None


def errors(log):
    """What a failed build says of its failure: its error lines, with the
    lines that follow each, or else its last lines."""
    lines = log.rstrip().splitlines()
    found = [i for i, line in enumerate(lines)
             if re.search(r"\berror\b|Error", line)]
    if not found:
        return lines[-20:]
    picked = []
    for i in found[:5]:
        picked += [line[:200] for line in lines[i:i + 3]
                   if line[:200] not in picked]
    return picked


def test_preset(name):
    """The environment and the execution settings of a test preset of
    CMakePresets.json, with those of the presets it inherits."""
    with open(os.path.join(ROOT, "CMakePresets.json")) as f:
        presets = {p["name"]: p for p in json.load(f)["testPresets"]}
    env, execution = {}, {}
    while name:
        preset = presets[name]
        env = {**preset.get("environment", {}), **env}
        execution = {**preset.get("execution", {}), **execution}
        name = preset.get("inherits")
    return env, execution


def judged(preset, folder, tests, stems, sources, what):
    """Runs the tests of the sources in the build; a row for each source
    whose tests all hold, or for each test of it that fails or did not
    run, with why."""
    env, execution = test_preset(preset)
    with tempfile.TemporaryDirectory() as scratch:
        junit = os.path.join(scratch, "tests.xml")
        done = subprocess.run(
            ["ctest", "--test-dir", folder, "-R", tests,
             "-j", str(execution.get("jobs", os.cpu_count())),
             "--timeout", str(execution.get("timeout", 600)),
             "--output-junit", junit],
            cwd=ROOT, env={**os.environ, **env}, capture_output=True,
            text=True)
        if not os.path.exists(junit):
            return [(", ".join(stems), "not judged",
                     f"ctest wrote no results: {last_lines(done.stderr, 5)}")]
        cases = list(ET.parse(junit).getroot().iter("testcase"))
    files = tuple(os.path.basename(s) + ":" for s in sources)
    rows = []
    for stem in stems:
        ran, skipped, broken = 0, [], {}
        for case in cases:
            name = case.get("name")
            if not name.startswith(stem + "."):
                continue
            skip = case.find("skipped")
            if case.get("status") == "notrun" and skip is not None and \
                    skip.get("message") in SKIPS:
                skipped.append(name)
                continue
            ran += 1
            if case.get("status") == "run" and case.find("failure") is None:
                continue
            out = case.findtext("system-out") or ""
            if case.get("status") == "notrun":
                out = f"did not run: {skip.get('message') if skip else ''}"
            # The cases of one test fail alike: the first speaks for them.
            family = CASE.sub("", name)
            if family in broken:
                broken[family][0] += 1
            else:
                broken[family] = [1, why(out, files) or
                                  last_lines(out, 8).splitlines()]
        for family, (n, lines) in broken.items():
            rows.append((f"{family} ({what}"
                         + (f", {n} of its cases)" if n > 1 else ")"),
                         "fails", lines))
        if not broken:
            rows.append((f"{stem}: the tests {what}",
                         "holds" if ran else "none ran",
                         f"{ran} ran" + (f"; skipped: {', '.join(skipped)}"
                                         if skipped else "")))
    if done.returncode != 0 and all(r[1] != "fails" for r in rows):
        rows.append((f"ctest {what}", "fails", last_lines(done.stdout, 8)))
    return rows


def why(out, files):
    """The lines of a failed test's output that say why it failed, each
    once: a test's failure with the message streamed to it, up to the next
    blank line; a sanitizer's report that a test quotes in its message,
    its lines joined by escaped newlines, cut back into its lines, of which
    those that say what and where; and valgrind's report."""
    picked, seen, message = [], set(), False

    def keep(line):
        key = NOISE.sub("", line)
        if key not in seen:
            seen.add(key)
            picked.append(line[:300])

    for line in out.splitlines():
        line = line.strip()
        if line.endswith(": Failure"):
            message = True
        elif not line or line.startswith("["):
            message = False
        if "\\n" in line and REPORT.search(line):
            head, _, report = line.partition('"')
            keep(head)
            for piece in report.split("\\n"):
                piece = piece.strip()
                if WHY.search(piece) or any(f in piece for f in files):
                    keep(piece)
        elif message or WHY.search(line) or any(f in line for f in files):
            keep(line)
    return (picked[:WHY_LINES]
            + [line for line in picked[WHY_LINES:]
               if any(f in line for f in files)][:3])


def timed(sources, rounds):
    """The dictionaries and memory rows of bench/run.py for the sources,
    and whether it ran."""
    with tempfile.TemporaryDirectory() as out:
        argv = [sys.executable, os.path.join(ROOT, "bench", "run.py"),
                "--groups", "dictionaries,memory", "--rounds", str(rounds),
                "--out", out]
        for source in sources:
            argv += ["--dictionary", source]
        # Its progress shows as it goes, and its last lines say why it
        # failed, if it did.
        said = []
        with subprocess.Popen(argv, cwd=ROOT, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True) as run:
            for line in run.stderr:
                sys.stderr.write(line)
                said = (said + [line.rstrip()])[-8:]
        path = os.path.join(out, "results.md")
        if run.returncode != 0 or not os.path.exists(path):
            return [("time and memory", "bench/run.py", "fails", said)], False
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
    if not rows:
        return [("time and memory", "bench/run.py", "fails",
                 "its table holds no row")], False
    return rows, True


def last_lines(text, n):
    return "\n".join(text.rstrip().splitlines()[-n:])


def cell(detail):
    """A detail, one line or several, as one cell of the table."""
    lines = detail if isinstance(detail, list) else detail.splitlines()
    return "<br>".join(line.replace("|", "\\|") for line in lines)


if __name__ == "__main__":
    sys.exit(main())
