"""The tests of the project's suite that hold for any dictionary, run for
each source in each build beside the judge's own runs, a ctest for each in
a session of its own, so that a source's can be stopped; each failing test
read as the rule its output tells of."""

import concurrent.futures
import os
import re
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

import works
from build import build_kind, program, test_environment
from paths import BUILDS, LARGE, WORK
from processes import PROCESSORS, followed, kill_session
from progress import tail
from reports import test_rule

# The bound of one test of the suite for a source as fast as the
# project's, and the runs by which a slower one's grows (test_bound).
TEST_BOUND = 300
TEST_RUNS = 2000
TEST_LARGE_RUNS = 100


# What valgrind's runs of the long list cost, in loads at a dictionary's
# own pace: two runs, each up to a hundred times slower.
VALGRIND_LOADS = 200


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
        self.each = max(1, PROCESSORS // (2 * len(self.jobs)))
        self.pool = concurrent.futures.ThreadPoolExecutor(
            max(1, min(len(self.jobs), PROCESSORS)))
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
                kill_session(sid)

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
                WORK, LARGE, words)
            env["VALGRIND_SLOW"] = " ".join(
                os.path.basename(program(b, kind, s.stem))
                for kind in ("timed", "untimed"))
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
                        kill_session(child.pid)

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
            rule = "timeout" if timed_out else test_rule(
                test, out, s.printed, "word-written" in s.broken)
            case_text = (f"{test}: did not end within its bound of {bound} "
                         "s, scaled from the source's pace"
                         if rule == "timeout" else
                         "\n".join([test] + s.important(out)))
            s.breaks(rule, case_text, f"{family(test)} ({what})", out)
        s.log.append((f"the tests, {what}", f"{ran} ran, {failed} of "
                      "them failed; skipped: " + ("; ".join(skipped) or
                                                 "none")))
        if ran == 0:
            s.breaks("build", f"none of its tests ran, {what}", "ctest")


def family(test):
    """A test run for many values, "NAME/(...)" or "NAME/N", by its name."""
    return re.sub(r"/(\(.*\)|\d+)$", "", test)


def skip_reason(out):
    m = re.search(r"Skipped\s*\n?(.*)", out)
    return (m.group(1).strip() if m else out.strip().splitlines()[-1:] and
            out.strip().splitlines()[-1])[:120] or "no reason given"
