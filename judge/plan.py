"""The judge's own runs of a source, planned: its pace measured first on
the probes, then the works that it can finish within the budget at that
pace, each a pair of runs, the project's and the source's, with the bounds
of the source's scaled from the project's time and the pace.  README.md
lists these works for the user: a work added here is added there."""

import concurrent.futures
import os
import signal
import time

import build
import works
from paths import BIBLE, LARGE, PROJECT_RUNS, SHORT, SMALL
from processes import PROCESSORS
from progress import minutes
from reports import stopped_at
from runs import Pair, call_times

# A judged run may take this many times the project's on the same work
# times the source's measured pace, and never less than FLOOR seconds; a
# sanitized one SLOWER times more.  The guarded run spends most of its time
# guarding, the same for any dictionary, so its bound is GUARDED_SCALE
# times the project's own guarded run times the pace.
SCALE = 50
FLOOR = 10
SLOWER = 4
GUARDED_SCALE = 5
# A run's bound never passes this many budgets, but for a guarded run's,
# which then has the longest bound of its calls added, so that a call
# that hangs reaches its own bound before the run reaches the run's.
CAP_SCALE = 2
# The pace assumed of the first guarded run, which measures it: its whole
# run is bounded by GUARDED_SCALE times that many times the project's.
PROBE_PACE = 1000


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
    with concurrent.futures.ThreadPoolExecutor(PROCESSORS) as pool:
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
                figures.append((call_times(report),
                                call_times(theirs.err.decode(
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
    listed, san_list = sanitized_list(s, sanitized, work, args.budget)
    words = bible_words(s, work, listed, args.budget)
    total = work["bible words"]
    bible, big = works.texts(work["folder"], BIBLE,
                             words if words < total else 0)

    def on(b):
        return san_list if b is sanitized else LARGE

    bible_what = ("the Bible" if words == total else
                  f"the Bible's first {words:,} words")
    runs = [Work(guarded_pair(s, b, s.pace), on(b), bible,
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
            runs.append(Work(judged_pair(s, b, kind),
                             on(b) if lst == LARGE else lst, txt,
                             f"{what} ({kind}, {b['name']})"))
    return runs + long_list_works(s, (plain, sanitized), work, args.budget) + [
        Work(judged_pair(s, plain, "untimed"), work["shuffled"], bible,
             f"{bible_what} on the large list shuffled (untimed, plain)"),
        Work(judged_pair(s, plain, "untimed"), "/dev/stdin", SHORT,
             "the short text on the large list read through a pipe "
             "(untimed, plain)", feed=work["large data"]),
        Work(judged_pair(s, sanitized, "untimed"), san_list, big,
             f"{bible_what} {works.BIG_TIMES} times over on the large list "
             f"(untimed, {sanitized['name']})"),
        Work(judged_pair(s, plain, "untimed"), work["absent"], SHORT,
             "a list that does not exist (untimed, plain)",
             rule="load-answer"),
    ]


def sanitized_list(s, sanitized, work, budget):
    """How many words of the large list the sanitized build's runs load,
    all of it or as many as a few of them can load within the budget, and
    the list of those words."""
    large = work["large words"]
    listed = s.pace.list_fitting("sanitized", budget / 4)
    if listed >= large:
        return large, LARGE
    s.notes.append(
        f"judged in the {sanitized['name']} build on the first {listed:,} "
        f"of the large list's {large:,} words: at its pace load would take "
        f"{minutes(s.pace.load('sanitized', large))} there")
    return listed, works.first_words(work["folder"], LARGE, listed)


def bible_words(s, work, listed, budget):
    """How many of the Bible's words the runs over it take, all of them or
    as many as they can check within the budget at the source's pace, the
    sanitized ones on listed words of the large list."""
    pace, large = s.pace, work["large words"]
    total = work["bible words"]

    def cost(words):
        # The runs over the Bible's words, as plan lists them: the longest,
        # or all of them spread over the processors.
        runs = [("sanitized", listed, words, works.GUARDED),
                ("plain", large, words, works.GUARDED)] + \
            [("plain", large, words, 1)] * 3 + \
            [("sanitized", listed, words, 1),
             ("sanitized", listed, works.BIG_TIMES * words, 1)] + \
            [("plain", 0, words, 1)] * 2 + [("sanitized", 0, words, 1)]
        each = [pace.seconds(*r) for r in runs]
        return max(max(each), sum(each) / PROCESSORS)

    words = works.fitting(cost, total, budget)
    if words < total:
        part = works.cut_after(work["bible data"], words)
        words = len(works.WORD.findall(part))
        s.notes.append(f"judged on the first {words:,} of the Bible's "
                       f"{total:,} words: at its pace the whole would take "
                       f"{minutes(cost(total))}")
    return words


def long_list_works(s, builds, work, budget):
    """The untimed runs of each build on the list longer than any shipped
    one, where its load can end within the budget, with as much of its
    text as the rest of the budget can check."""
    runs = []
    for b in builds:
        what = f"a list longer than any shipped one (untimed, {b['name']})"
        kind = build.build_kind(b)
        total = work["long text words"]
        asked = works.fitting(
            lambda n: s.pace.long_seconds(kind, work["long words"], n),
            total, budget)
        seconds = s.pace.long_seconds(kind, work["long words"], asked)
        if seconds > budget:
            s.notes.append(f"not tried: {what}: at its pace its load and "
                           f"the least of its text would take "
                           f"{minutes(seconds)}")
            continue
        text = work["long text"]
        if asked < total:
            text = works.first_lines(work["folder"], text, asked)
            what += f", {asked:,} of its text's {total:,} words"
        runs.append(Work(judged_pair(s, b, "untimed"), work["long"], text,
                         what))
    return runs


def judged_pair(s, b, kind, kept=True):
    """The project's speller of the kind ("timed" or "untimed") in build b
    and the source's, bounded from the source's pace and its cap; the
    project's runs are kept from judge to judge where kept, for files that
    do not change."""
    slower = SLOWER if build.build_kind(b) == "sanitized" else 1
    p = Pair(b[kind], build.program(b, kind, s.stem), SCALE * slower,
             FLOOR, env=sanitizer_env(b))
    p.pace = s.pace.slower(build.build_kind(b))
    p.cap = s.cap
    p.cache = PROJECT_RUNS if kept else None
    p.build = b
    return p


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
    env.update(build.test_environment("sanitize"))
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + \
        ":detect_stack_use_after_return=1:handle_abort=1"
    return env


def guarded_pair(s, b, pace):
    """The project's guarded run and the source's in build b, each call of
    the source's watched and, when one hangs, asked with SIGTERM where it
    is.  The whole run is bounded only by the pace, which is not known
    before the first."""
    p = Pair(build.program(b, "guarded"),
             build.program(b, "guarded", s.stem), GUARDED_SCALE, FLOOR,
             stop=signal.SIGTERM, watched=True, env=sanitizer_env(b))
    p.pace = pace.slower(build.build_kind(b)) if pace else PROBE_PACE
    p.cap = s.cap
    p.cache = PROJECT_RUNS
    p.build = b
    return p
