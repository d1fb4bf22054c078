#!/usr/bin/env python3
"""Where a run of speller spends its time, how close speller and stairgen
come to the limits of their design, how speller stands against aspell and
hunspell, and how its cost grows with the text.  Builds the bench preset,
prints its table in plain columns that fit the terminal, and writes it in
Markdown, with the breakdown drawn, to results.md and breakdown.png in
results/ of the preset's build folder or in the folder given: --out bench
for the results that the tree keeps.  Its last lines name the files it wrote.

    sh script/bench.sh [--quick] [--out DIR] [--dictionary SOURCE]...
                       [--groups NAME,...] [--rounds N]

script/bench.sh installs what it needs, builds the programs and runs it
with the root of the clone on PYTHONPATH.

The README's Benchmark says what the options do, and MAINTAINING.md how
the figures are taken.
"""

import argparse
import datetime
import importlib.util
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

import report
from pylib import summary, terminal
from pylib.tree import BIBLE, LARGE, ROOT, shown
from pylib.measure import (Command, Failed, Group, Progress, cpu_model, pin,
                           too_few_rounds)
from pylib.terminal import say
from report import PROJECTS

PRESET = "bench"


def binary_dir(preset):
    """The build folder of a configure preset, as cmake/binary_dir.cmake
    reads it from CMakePresets.json."""
    return subprocess.run(
        ["cmake", f"-DPRESET={preset}", "-P",
         os.path.join(ROOT, "cmake", "binary_dir.cmake")], cwd=ROOT,
        check=True, capture_output=True, text=True).stdout.strip()


class Build:
    """The programs of the bench preset's build folder, which cmake reads
    only once the options are taken, so that --help needs no cmake."""

    def __init__(self, folder):
        self.folder = folder
        self.speller = os.path.join(folder, "speller", "speller")
        self.timing_off = os.path.join(folder, "speller", "speller_timing_off")
        self.stairgen = os.path.join(folder, "stairgen", "stairgen")
        self.bench = os.path.join(folder, "bench")


HEIGHT = 3000


# Rounds of each group; and runs of each command in a round, more than
# measure.RUNS for stairgen's short runs.
ROUNDS = {"breakdown": 21, "aspell": 15, "hunspell": 15, "scaling": 15,
          "stairs": 21, "dictionaries": 15, "memory": 15}
QUICK_ROUNDS = 2
STAIRS_RUNS = 10


def groups(b, files, stems):
    """What each group runs, of the build b; MAINTAINING.md, The benchmark,
    says why the peers run on the texts they do."""
    empty = files["empty"]
    spellers = programs(b, stems)
    own = {}
    for stem in stems:
        timed, untimed = spellers[stem]
        own[f"{stem}, timed"] = Command(timed, LARGE, BIBLE)
        own[f"{stem}, untimed"] = Command(untimed, LARGE, BIBLE)
        own[f"{stem}, empty text"] = Command(timed, LARGE, empty)
    if own:
        own.update({"timed": Command(b.speller, LARGE, BIBLE),
                    "untimed": Command(b.timing_off, LARGE, BIBLE),
                    "empty text": Command(b.speller, LARGE, empty)})
    memory = {}
    for label, (_, untimed) in spellers.items():
        memory[f"{label}, large list"] = Command(untimed, LARGE, BIBLE)
        memory[f"{label}, empty list"] = Command(untimed, empty, BIBLE)
    return {
        "breakdown": Group("breakdown", {
            "timed": Command(b.speller, LARGE, BIBLE),
            "a copy of timed": Command(files["copy"], LARGE, BIBLE),
            "untimed": Command(b.timing_off, LARGE, BIBLE),
            "timed, empty text": Command(b.speller, LARGE, empty),
            "untimed, empty text": Command(b.timing_off, LARGE, empty),
            "scan": Command(f"{b.bench}/floor_scan", BIBLE),
            "scan, empty text": Command(f"{b.bench}/floor_scan", empty),
            "scan and samples": Command(f"{b.bench}/floor_scan_samples",
                                        BIBLE),
            "load": Command(f"{b.bench}/floor_load", LARGE),
        }),
        "aspell": Group("aspell", {
            "untimed speller": Command(b.timing_off, LARGE, files["bible4"]),
            "aspell list": Command("aspell", "list", "--lang=en",
                                   stdin=files["bible4"]),
        }, peaks=("untimed speller", "aspell list")),
        "hunspell": Group("hunspell", {
            "untimed speller": Command(b.timing_off, LARGE, BIBLE),
            "timed speller": Command(b.speller, LARGE, BIBLE),
            "hunspell -l": Command("hunspell", "-d", "en_US", "-l", BIBLE),
        }, peaks=("untimed speller", "hunspell -l")),
        "scaling": Group("scaling", {
            "x1": Command(b.timing_off, LARGE, BIBLE),
            "x4": Command(b.timing_off, LARGE, files["bible4"]),
            "empty": Command(b.timing_off, LARGE, empty),
        }, peaks=("x1", "x4")),
        "stairs": Group("stairs", {
            "stairgen": Command(b.stairgen, stdin=files["height"]),
            "putchar, locking left to the caller":
                Command(f"{b.bench}/floor_putchar_by_caller", HEIGHT),
            "putchar, locked once":
                Command(f"{b.bench}/floor_putchar_locked_once", HEIGHT),
            "putchar_unlocked":
                Command(f"{b.bench}/floor_putchar_unlocked", HEIGHT),
            "fwrite, a row a call": Command(f"{b.bench}/floor_rows", HEIGHT),
        }, runs=STAIRS_RUNS),
        "dictionaries": Group("dictionaries", own),
        "memory": Group("memory", memory, runs=0, peaks=tuple(memory)),
    }


def programs(b, stems):
    """The timed and the untimed speller of each dictionary in the build b,
    the project's first, named as speller/CMakeLists.txt names them."""
    spellers = {PROJECTS: (b.speller, b.timing_off)}
    for stem in stems:
        timed = os.path.join(b.folder, "speller", f"speller_{stem}")
        spellers[stem] = (timed, f"{timed}_timing_off")
    return spellers


def words_loaded(b, stems, empty):
    """The words that size counts of the large list, for each dictionary,
    as its timed speller's summary says on an empty text."""
    words = {}
    for label, (timed, _) in programs(b, stems).items():
        out = subprocess.run([timed, LARGE, empty], check=True,
                             capture_output=True).stdout
        words[label] = summary.words_in_dictionary(out)
        if words[label] is None:
            raise Failed(f"{timed} printed no count of the words it loaded")
    return words


def in_process(b, quick):
    """Processor seconds of the checks and of the printing for one Bible,
    and of the printing without the flag read a word, measured in process,
    as lists over repetitions, which take turns."""
    reps = 3 if quick else 9
    out = subprocess.run([os.path.join(b.bench, "parts_bench"),
                          f"--benchmark_repetitions={reps}",
                          "--benchmark_enable_random_interleaving=true",
                          "--benchmark_format=json"], check=True,
                         capture_output=True, text=True).stdout
    parts = {"checks": [], "printing": [], "printing_flag_unread": []}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            parts[b["run_name"].removeprefix("BM_")].append(
                b["cpu_time"] / 1e3)
    return parts


class Parser(argparse.ArgumentParser):
    """The options, whose help and errors fit the terminal."""

    def __init__(self, **kwargs):
        super().__init__(formatter_class=lambda prog: argparse.HelpFormatter(
            prog, width=terminal.width()), **kwargs)

    def error(self, message):
        self.print_usage(sys.stderr)
        self.exit(2, "\n".join(terminal.wrapped(f"{self.prog}: error: ",
                                                message)) + "\n")


def options():
    parser = Parser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true",
                        help=f"{QUICK_ROUNDS} rounds of one run each, to try "
                        "the script out; it judges no target")
    parser.add_argument("--out", metavar="DIR",
                        help="where results.md and breakdown.png go, "
                        f"results/ of the {PRESET} preset's build folder "
                        "if not given")
    parser.add_argument("--dictionary", action="append", default=[],
                        metavar="SOURCE",
                        help="time speller built against this dictionary "
                        "source too, both kinds, against the project's")
    parser.add_argument("--groups", metavar="NAME,...",
                        help="run only the groups named, of "
                        f"{', '.join(ROUNDS)}; each measures what it does "
                        "in a whole run")
    parser.add_argument("--rounds", type=int, metavar="N",
                        help="N rounds of every group run, in place of each "
                        "group's own number, for a shorter run whose "
                        "spreads are wider")
    args = parser.parse_args()
    chosen = args.groups.split(",") if args.groups else list(ROUNDS)
    unknown = [n for n in chosen if n not in ROUNDS]
    if unknown:
        parser.error(f"--groups: no group {', '.join(unknown)}; the groups "
                     f"are {', '.join(ROUNDS)}")
    if "dictionaries" in chosen and args.groups and not args.dictionary:
        parser.error("--groups dictionaries: that group times each "
                     "--dictionary SOURCE against the project's, and none "
                     "is given")
    kept = args.out is not None and (
        os.path.realpath(args.out) ==
        os.path.realpath(os.path.join(ROOT, "bench")))
    if kept and args.quick:
        parser.error("the figures of --quick mean nothing: they never "
                     "replace the results the tree keeps")
    if args.rounds is not None and too_few_rounds(args.rounds):
        parser.error(too_few_rounds(args.rounds))
    if args.rounds is not None and args.quick:
        parser.error("--quick makes rounds of its own: give it or --rounds")
    if kept and args.rounds is not None:
        parser.error("a run of its own rounds is not the run the tree keeps")
    if kept and set(chosen) != set(ROUNDS):
        parser.error("a run of some groups lacks the others' rows: it never "
                     "replaces the results the tree keeps")
    return args, chosen


def built(sources):
    """The bench preset configured and built with the dictionaries of
    sources; the steps' output is shown only when one fails."""
    say(f"building the {PRESET} preset")
    for step in (["cmake", "--preset", PRESET,
                  f"-DSPELLER_DICTIONARIES={';'.join(sources)}"],
                 ["cmake", "--build", "--preset", PRESET]):
        done = subprocess.run(step, cwd=ROOT, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        if done.returncode:
            raise Failed(f"{done.stdout}{shlex.join(step)} failed with "
                         f"status {done.returncode}")
    return Build(binary_dir(PRESET))


def main():
    args, chosen = options()
    # Now rather than when the picture is drawn, so that a machine without
    # matplotlib learns it at once, not after the whole run.
    if importlib.util.find_spec("matplotlib") is None:
        raise Failed("matplotlib, which draws the breakdown, is missing: "
                     "sh script/install.sh python3-matplotlib")
    sources = [os.path.abspath(p) for p in args.dictionary]
    rounds = {n: QUICK_ROUNDS if args.quick else args.rounds or k
              for n, k in ROUNDS.items()}

    b = built(sources)
    # The build names each source's programs by its stem, numbered where
    # the project's targets or another source's take it.
    with open(os.path.join(b.folder, "dictionary_stems.txt")) as f:
        given = dict(line.rstrip("\n").split("\t") for line in f if line)
    stems = [given[p] for p in sources]
    out = args.out or os.path.join(b.folder, "results")
    os.makedirs(out, exist_ok=True)
    cpu = pin()
    with tempfile.TemporaryDirectory() as scratch:
        files = {"empty": os.path.join(scratch, "empty"),
                 "bible4": os.path.join(scratch, "bible4"),
                 "height": os.path.join(scratch, "height"),
                 "copy": os.path.join(scratch, "speller-copy")}
        open(files["empty"], "w").close()
        with open(BIBLE, "rb") as f, open(files["bible4"], "wb") as copies:
            copies.write(f.read() * report.COPIES)
        with open(files["height"], "w") as f:
            f.write(f"{HEIGHT}\n")
        shutil.copy2(b.speller, files["copy"])

        g = {name: group for name, group in groups(b, files, stems).items()
             if group.commands and name in chosen}
        if args.quick:
            for group in g.values():
                # One run a round, as --quick's help says.
                group.runs = min(group.runs, 1)
        words = (words_loaded(b, stems, files["empty"]) if "memory" in g
                 else {})
        say("warming up")
        for group in g.values():
            group.warm_up()
        progress = Progress(g.values(), rounds)
        for name, group in g.items():
            group.measure(rounds[name], progress)
        if "breakdown" in g:
            say("checks and printing, in process")
            measured = in_process(b, args.quick)

    rows, drawn = [], None
    if "breakdown" in g:
        rows, drawn = report.breakdown(g["breakdown"], measured)
    peer_rows, totals = report.peers(g)
    rows += peer_rows
    if "scaling" in g:
        rows += report.scaling(g["scaling"])
    if "stairs" in g:
        rows += report.stairs(g["stairs"], HEIGHT)
    if "dictionaries" in g:
        rows += report.dictionaries(g["dictionaries"], stems)
    if "memory" in g:
        rows += report.memory(g["memory"], stems, words)
    rows, said = report.ruled(rows, args.quick)
    notes, stamped = report.notes(rows, said), stamp(args, cpu)
    results = os.path.join(out, "results.md")
    picture = os.path.join(out, "breakdown.png") if drawn else None
    if picture:
        report.draw(drawn, totals, picture)
    with open(results, "w") as f:
        f.write("# Benchmark results\n\n" + (
            "![Where a run spends its time](breakdown.png)\n\n"
            if picture else "") + report.markdown(rows, notes, stamped))

    print("\n".join(report.plain(rows, notes, stamped)), flush=True)
    missed = report.missed(rows)
    if missed:
        say("targets missed:")
        for line in missed:
            say(line, head="  ")
    elif said and not args.quick:
        say("verdicts withheld: the status says nothing of the targets")
    print(flush=True)
    say(shown(results), sys.stdout, "the table: ")
    if picture:
        say(shown(picture), sys.stdout, "the breakdown drawn: ")
    return 1 if missed else 0


def stamp(args, cpu):
    """What was measured, when, where and by which command: the options
    that shape the figures, so that it says how to make the run again."""
    options = (["--quick"] if args.quick else []) + \
        [f"--dictionary {shlex.quote(d)}" for d in args.dictionary] + \
        ([f"--groups {shlex.quote(args.groups)}"] if args.groups else []) + \
        ([f"--rounds {args.rounds}"] if args.rounds else [])
    return (f"Processor time (user and system) of each child, measured "
            f"{datetime.date.today().isoformat()} on processor {cpu} of "
            f"{os.cpu_count()}, {cpu_model()}, by `sh script/bench.sh"
            + "".join(f" {o}" for o in options) + "`"
            + (", too few rounds to trust" if args.quick else "") + ".")


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failed as e:
        say(str(e))
        sys.exit(1)
    except subprocess.CalledProcessError as e:
        say(f"{e.stderr or ''}{shlex.join(e.cmd)} failed with status "
            f"{e.returncode}")
        sys.exit(1)
