"""The order of a judgement: the sources copied into the judge's folder,
both builds made, the work files, the own checks of the sources that
built, the timing of those whose rules hold, and the report, whose status
is the judgement's."""

import os
import shutil
import time

import build
import cost
import works
from own_checks import own_checks
from paths import BIBLE, BUILDS, CASES, HOME, LARGE, WORK, rel
from progress import fitted, step
from report import report
from source import Source
from plan import CAP_SCALE, FLOOR

# The exit status when nothing could be judged.
USAGE = 2


def judge(args):
    """Judges args.sources under args.stems: the exit status."""
    start = time.monotonic()
    cap = max(FLOOR, CAP_SCALE * args.budget)
    sources = [Source(g, s, cap) for g, s in zip(args.sources, args.stems)]
    copy_sources(sources)
    builds = {}
    for preset, what in BUILDS:
        step(start, f"building the {what} build in "
             f"{rel(os.path.join(HOME, preset))}")
        try:
            builds[preset] = build.build(preset,
                                         [s for s in sources if s.built])
        except build.BuildFailed as e:
            print(fitted(str(e)))
            return USAGE
    judged = [s for s in sources if s.built]
    # The cases of an earlier run would be taken for this one's.
    for s in sources:
        shutil.rmtree(os.path.join(CASES, s.stem), ignore_errors=True)
    if judged:
        step(start, f"the lists and texts of its own runs, in {rel(WORK)}")
        own_checks(judged, builds, args, work_files(), start)

    timing = {}
    picture = os.path.join(HOME, "timing.png")
    holding = [s for s in sources if not s.broken]
    if holding and not args.no_timing:
        step(start, "time and memory against the project's dictionary, "
             f"{args.rounds} rounds")
        timing = cost.timed(holding, builds["default"], args, picture)
    # A picture of an earlier run would be taken for this one's.
    if "picture" not in timing and os.path.exists(picture):
        os.remove(picture)
    for s in sources:
        s.fold()
    return report(sources, timing, args, time.monotonic() - start)


def copy_sources(sources):
    """Each source copied into build-judge/sources/ under its stem, and
    whatever an earlier run left there removed."""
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
        if s.headers != s.own_headers:
            if os.path.lexists(s.headers):
                os.remove(s.headers)
            os.symlink(s.own_headers, s.headers)


def work_files():
    """The lists and texts of the own runs (judge/works.py), with the
    counts of their words."""
    work = works.made(WORK, LARGE, BIBLE)
    work["folder"] = WORK
    with open(BIBLE, "rb") as f:
        work["bible data"] = f.read()
    with open(LARGE, "rb") as f:
        work["large data"] = f.read()
    work["bible words"] = len(works.WORD.findall(work["bible data"]))
    for name in ("large", "long", "long text"):
        with open(LARGE if name == "large" else work[name], "rb") as f:
            work[f"{name} words"] = len(f.read().split())
    return work
