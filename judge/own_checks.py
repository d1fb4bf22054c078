"""The judge's own checks of the sources that built: each one's pace
first, which sets how much of the Bible the rest takes; then, for every
source at once, its own runs (judge/plan.py), a run under strace, the suite
in both builds, and the differential fuzz beside them all on what they
leave of the processors; each outcome read into rows (judge/outcomes.py,
and judge/tracing.py and judge/suite.py for strace's and the suite's)."""

import concurrent.futures
import os
import tempfile

import fuzz
import works
from outcomes import compared, fuzz_found, guarded
from paths import LARGE
from plan import judged_pair, paces, plan
from processes import PROCESSORS
from progress import Progress, step
from suite import Suites, judge_tests
from tracing import trace, traced


def own_checks(sources, builds, args, work, start):
    """The judge's own checks of the sources: each one's pace first, which
    sets how much of the Bible the rest takes; then, for every source at
    once, its own runs, a run under strace, the suite in both builds and
    the differential fuzz; then the rows of the fuzz and of the suite."""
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
         f"Bible, longer lists, a pipe and the Bible {works.BIG_TIMES} "
         "times over; the tests "
         "that hold for any dictionary, in both builds; and the "
         f"differential fuzz, {args.fuzz_seconds:.0f} s at least")
    progress = Progress(args.fuzz_seconds)
    traced_weight = weigh(planned, len(going), progress)
    suites = Suites(going, builds, args.budget, progress)

    def runs_and_suites():
        suites.start()
        own_runs(planned, going, plain, sanitized, suites, progress,
                 traced_weight)
        suites.wait()

    found, count = beside_the_fuzz(going, plain, args, runs_and_suites)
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


def weigh(planned, runs_traced, progress):
    """Gives each work of planned its weight in the own runs' progress, the
    seconds foreseen for it where an earlier judge kept the project's run
    of it, else one each, and the progress its part: the weight of each of
    the runs_traced runs under strace, that of the middle work."""
    foreseen = [w.pair.foreseen(w.lst, w.txt, w.feed) for _, w in planned]
    items = not foreseen or None in foreseen
    if items:
        foreseen = [1.0] * len(planned)
    for (_, w), seconds in zip(planned, foreseen):
        w.weight = seconds
    traced_weight = sorted(foreseen)[len(foreseen) // 2] if foreseen else 1
    progress.part("own runs", sum(foreseen) + traced_weight * runs_traced,
                  items)
    return traced_weight


def beside_the_fuzz(sources, plain, args, rest):
    """Runs rest while the fuzz runs, and the fuzz for --fuzz-seconds at
    least and until rest has ended, however it ended: the fuzz's smallest
    mismatch of each source and the cases it ran."""
    with tempfile.TemporaryDirectory(prefix="judge-fuzz-") as folder:
        until = os.path.join(folder, "done")
        with concurrent.futures.ThreadPoolExecutor(1) as fuzz_thread:
            fuzzing = fuzz_thread.submit(fuzz_cases, sources, plain, args,
                                         until)
            try:
                rest()
            finally:
                with open(until, "w"):
                    pass
            return fuzzing.result()


def names(sources):
    shown = ", ".join(s.stem for s in sources[:3])
    return shown + (f" and {len(sources) - 3} more" if len(sources) > 3
                    else "")


def own_runs(planned, sources, plain, sanitized, suites, progress,
             traced_weight):
    """The works planned and a run of each source under strace, all at
    once, each pair's runs one after the other: the project's, where no
    earlier judge kept it, then the source's, bounded from the project's
    time.  The guarded runs come first, since a call that does not return
    is named there with the operation and the word it was on, as is the
    operation that left something behind.  A source that hung or left
    something behind is spared the rest, but for the guarded runs of one
    that left something, and a source that broke a rule has its suite
    stopped."""
    with concurrent.futures.ThreadPoolExecutor(PROCESSORS) as pool:
        running = {pool.submit(w.run): (s, w) for s, w in planned}
        running.update({pool.submit(trace, s, plain): (s, None)
                        for s in sources})
        for result in concurrent.futures.as_completed(running):
            s, w = running[result]
            progress.tick("own runs", w.weight if w else traced_weight)
            # A guarded run of a source that hung may yet name the line,
            # and one of a source that left something behind the operation.
            if result.cancelled() or s.stopped and not (
                    w and w.pair.watched and (result.result()[1].hung or
                                              s.stopped == "leaves")):
                continue
            if w is None:
                traced(s, result.result())
            elif w.pair.watched:
                guarded(s, w, result.result())
            else:
                compared(s, w, sanitized, result.result())
            if s.stopped:
                for other, (t, work) in running.items():
                    if t is s and not (work and work.pair.watched and
                                       s.stopped == "leaves"):
                        other.cancel()
            if s.broken:
                suites.stop(s)


def fuzz_cases(sources, plain, args, until):
    """The differential fuzz of the plain build's programs, every source's
    on each case, for --fuzz-seconds and then until the file until
    exists: the smallest mismatch of each source, shrunk, and the cases
    run."""
    # The project's runs on the fuzz's files, which change from case to
    # case, are not for keeping.
    pairs = {s.stem: [judged_pair(s, plain, kind, kept=False)
                      for kind in ("untimed", "timed")] for s in sources}
    return fuzz.fuzz(pairs, args.fuzz_seconds, args.seed, words_of(LARGE),
                     until=until)


def words_of(path):
    with open(path, encoding="latin-1") as f:
        return f.read().split()
