#!/usr/bin/env python3
"""The judge of a dictionary of one's own: each SOURCE, a C++ file that
defines the four operations of speller/dictionary.h, built into speller in
a plain build and an ASan and UBSan one, and held to every rule of that
header (judge/rules.py), then, for each source whose rules hold, timed
against the project's dictionary.

This is its command line; MAINTAINING.md says how it works, module by
module.

    python3 judge/judge.py [--no-timing] [--rounds N] [--fuzz-seconds S]
                           [--budget S] [--seed N] [--json FILE] SOURCE...

script/dictionary.sh installs what it needs and runs it, with the root of
the clone on PYTHONPATH.
"""

import argparse
import ctypes
import fcntl
import importlib.util
import os
import random
import shutil
import sys

from judging import USAGE, judge
from paths import HOME, rel
from processes import reap
from progress import fitted, say
from pylib import measure, terminal
from source import stems_of

ROUNDS = 7
# The fuzz runs beside the other runs until they end, and this long at least.
FUZZ_SECONDS = 10
# About how many seconds a source's own runs, and then its timing, may
# take at its measured pace; slower work is cut to fit.
BUDGET = 120
# What the judge runs: strace too where it is installed, and GNU time for
# the timing (needs).
TOOLS = ("cmake", "ninja", "ctest", "valgrind", "clang++")
# prctl's option that makes the judge the parent of every orphan below it.
PR_SET_CHILD_SUBREAPER = 36
# report.outcome picks 0 or 1, judging.USAGE is 2.
STATUS = ("Exit status: 0 when every rule holds, 1 when a rule fails or "
          "the timing of a source whose rules hold failed, 2 when nothing "
          "could be judged.")


class Usage(Exception):
    """A command line that is not for judging: one that cannot be judged,
    whose message says why, or --help, which argparse has answered."""

    def __init__(self, message="", status=USAGE):
        super().__init__(message)
        self.status = status


def main():
    try:
        args = parse(sys.argv[1:])
        missing = needs(args)
    except Usage as e:
        if str(e):
            print(fitted(str(e)))
        return e.status
    if missing:
        print(fitted(missing))
        return USAGE
    os.makedirs(HOME, exist_ok=True)
    # Orphans of a dictionary, or of a test killed at its bound, become the
    # judge's children, so that none is left running when it ends.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1,
                                                0, 0, 0)
    except (OSError, AttributeError):
        pass
    with open(os.path.join(HOME, "lock"), "a") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            say(f"another judge is using {rel(HOME)}: waiting for it to end")
            fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            return judge(args)
        finally:
            reap()


def parse(argv):
    """The options, each source's stem among them; Usage when they cannot
    be judged."""
    parser = argparse.ArgumentParser(
        formatter_class=lambda prog: argparse.HelpFormatter(
            prog, width=terminal.width()),
        prog="sh script/dictionary.sh",
        description=__doc__.split("\n\n")[0], epilog=STATUS)
    parser.add_argument("--no-timing", action="store_true",
                        help="judge the rules alone, without the timing")
    parser.add_argument("--rounds", type=int, default=ROUNDS, metavar="N",
                        help="rounds of the timing, as many as a spread "
                        f"needs or more ({ROUNDS})")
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
        args = parser.parse_args(argv)
    except SystemExit as e:
        # argparse has said why, or answered --help.
        raise Usage(status=0 if e.code == 0 else USAGE) from None
    if measure.too_few_rounds(args.rounds):
        raise Usage(measure.too_few_rounds(args.rounds))
    for given in args.sources:
        if not os.path.isfile(given):
            raise Usage(f"{given}: no such file")
    args.stems = stems_of(args.sources)
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    return args


def needs(args):
    """What the judge needs and does not find, in a sentence, or ""."""
    for tool in TOOLS:
        if shutil.which(tool) is None:
            return f"{tool} is missing: sh script/dictionary.sh installs it"
    if not args.no_timing and not os.access(measure.TIME, os.X_OK):
        return (f"{measure.TIME}, which measures the timing's memory, is "
                "missing: sh script/dictionary.sh installs it, or "
                "--no-timing judges without the timing")
    if not args.no_timing and importlib.util.find_spec("matplotlib") is None:
        return ("matplotlib, which draws the timing, is missing: sh "
                "script/dictionary.sh installs it, or --no-timing judges "
                "without the timing")
    return ""


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(USAGE)
    except Exception as e:  # the judge's own fault, said in one line
        print(fitted(f"the judge failed: {type(e).__name__}: {e}"))
        sys.exit(USAGE)
