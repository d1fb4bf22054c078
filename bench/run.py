#!/usr/bin/env python3
"""Where a run of speller spends its time, how close speller and stairgen
come to the limits of their design, how speller stands against aspell and
hunspell, and how its cost grows with the text.  Builds the bench preset,
prints one table and writes it, with the breakdown drawn, to results.md
and breakdown.png in results/ of the preset's build folder or in the
folder given: --out bench for the results that the tree keeps.

    python3 bench/run.py [--quick] [--out DIR] [--dictionary SOURCE]...
                         [--groups NAME,...] [--rounds N]

The README's Benchmark says what the options do, and MAINTAINING.md how
the figures are taken.
"""

import argparse
import datetime
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

import report
from measure import Command, Failed, Group, Progress, cpu_model, pin
from report import PROJECTS

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRESET = "bench"


def binary_dir(preset):
    """The build folder of a configure preset, as cmake/binary_dir.cmake
    reads it from CMakePresets.json."""
    return subprocess.run(
        ["cmake", f"-DPRESET={preset}", "-P",
         os.path.join(ROOT, "cmake", "binary_dir.cmake")], cwd=ROOT,
        check=True, capture_output=True, text=True).stdout.strip()


BUILD = binary_dir(PRESET)
SPELLER = os.path.join(BUILD, "speller", "speller")
TIMING_OFF = os.path.join(BUILD, "speller", "speller_timing_off")
STAIRGEN = os.path.join(BUILD, "stairgen", "stairgen")
BENCH = os.path.join(BUILD, "bench")
LARGE = os.path.join(ROOT, "dictionaries", "large")
BIBLE = os.path.join(ROOT, "texts", "kjv.txt")
HEIGHT = 3000


# Rounds of each group; and runs of each command in a round, more than
# measure.RUNS for stairgen's short runs.
ROUNDS = {"breakdown": 21, "aspell": 15, "hunspell": 15, "scaling": 15,
          "stairs": 21, "dictionaries": 15, "memory": 15}
QUICK_ROUNDS = 2
STAIRS_RUNS = 10


def groups(files, stems):
    """What each group runs; MAINTAINING.md, The benchmark, says why the
    peers run on the texts they do."""
    empty = files["empty"]
    spellers = programs(stems)
    own = {}
    for stem in stems:
        timed, untimed = spellers[stem]
        own[f"{stem}, timed"] = Command(timed, LARGE, BIBLE)
        own[f"{stem}, untimed"] = Command(untimed, LARGE, BIBLE)
        own[f"{stem}, empty text"] = Command(timed, LARGE, empty)
    if own:
        own.update({"timed": Command(SPELLER, LARGE, BIBLE),
                    "untimed": Command(TIMING_OFF, LARGE, BIBLE),
                    "empty text": Command(SPELLER, LARGE, empty)})
    memory = {}
    for label, (_, untimed) in spellers.items():
        memory[f"{label}, large list"] = Command(untimed, LARGE, BIBLE)
        memory[f"{label}, empty list"] = Command(untimed, empty, BIBLE)
    return {
        "breakdown": Group("breakdown", {
            "timed": Command(SPELLER, LARGE, BIBLE),
            "a copy of timed": Command(files["copy"], LARGE, BIBLE),
            "untimed": Command(TIMING_OFF, LARGE, BIBLE),
            "timed, empty text": Command(SPELLER, LARGE, empty),
            "untimed, empty text": Command(TIMING_OFF, LARGE, empty),
            "scan": Command(f"{BENCH}/floor_scan", BIBLE),
            "scan, empty text": Command(f"{BENCH}/floor_scan", empty),
            "scan and samples": Command(f"{BENCH}/floor_scan_samples", BIBLE),
            "load": Command(f"{BENCH}/floor_load", LARGE),
        }),
        "aspell": Group("aspell", {
            "untimed speller": Command(TIMING_OFF, LARGE, files["bible4"]),
            "aspell list": Command("aspell", "list", "--lang=en",
                                   stdin=files["bible4"]),
        }, peaks=("untimed speller", "aspell list")),
        "hunspell": Group("hunspell", {
            "untimed speller": Command(TIMING_OFF, LARGE, BIBLE),
            "timed speller": Command(SPELLER, LARGE, BIBLE),
            "hunspell -l": Command("hunspell", "-d", "en_US", "-l", BIBLE),
        }, peaks=("untimed speller", "hunspell -l")),
        "scaling": Group("scaling", {
            "x1": Command(TIMING_OFF, LARGE, BIBLE),
            "x4": Command(TIMING_OFF, LARGE, files["bible4"]),
            "empty": Command(TIMING_OFF, LARGE, empty),
        }, peaks=("x1", "x4")),
        "stairs": Group("stairs", {
            "stairgen": Command(STAIRGEN, stdin=files["height"]),
            "putchar, locking left to the caller":
                Command(f"{BENCH}/floor_putchar_by_caller", HEIGHT),
            "putchar, locked once":
                Command(f"{BENCH}/floor_putchar_locked_once", HEIGHT),
            "putchar_unlocked":
                Command(f"{BENCH}/floor_putchar_unlocked", HEIGHT),
            "fwrite, a row a call": Command(f"{BENCH}/floor_rows", HEIGHT),
        }, runs=STAIRS_RUNS),
        "dictionaries": Group("dictionaries", own),
        "memory": Group("memory", memory, runs=0, peaks=tuple(memory)),
    }


def programs(stems):
    """The timed and the untimed speller of each dictionary, the project's
    first."""
    spellers = {PROJECTS: (SPELLER, TIMING_OFF)}
    for stem in stems:
        timed = os.path.join(BUILD, "speller", f"speller_{stem}")
        spellers[stem] = (timed, f"{timed}_timing_off")
    return spellers


def words_loaded(stems, empty):
    """The words that size counts of the large list, for each dictionary,
    as its timed speller's summary says on an empty text."""
    words = {}
    for label, (timed, _) in programs(stems).items():
        out = subprocess.run([timed, LARGE, empty], check=True,
                             capture_output=True, text=True).stdout
        words[label] = int(out.split("WORDS IN DICTIONARY:")[1].split()[0])
    return words


def in_process(quick):
    """Processor seconds of the checks and of the printing for one Bible,
    and of the printing without the flag read a word, measured in process,
    as lists over repetitions, which take turns."""
    reps = 3 if quick else 9
    out = subprocess.run([os.path.join(BENCH, "parts_bench"),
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true",
                        help="two rounds of one run, to try the script out")
    parser.add_argument("--out", default=os.path.join(BUILD, "results"),
                        help="where results.md and breakdown.png go")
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
    kept = (os.path.realpath(args.out) ==
            os.path.realpath(os.path.join(ROOT, "bench")))
    if kept and args.quick:
        parser.error("the figures of --quick mean nothing: they never "
                     "replace the results the tree keeps")
    if args.rounds is not None and args.rounds < 2:
        parser.error("--rounds: a spread needs two rounds or more")
    if args.rounds is not None and args.quick:
        parser.error("--quick makes rounds of its own: give it or --rounds")
    if kept and args.rounds is not None:
        parser.error("a run of its own rounds is not the run the tree keeps")
    if kept and set(chosen) != set(ROUNDS):
        parser.error("a run of some groups lacks the others' rows: it never "
                     "replaces the results the tree keeps")
    sources = [os.path.abspath(p) for p in args.dictionary]
    stems = [os.path.splitext(os.path.basename(p))[0] for p in sources]
    os.makedirs(args.out, exist_ok=True)
    rounds = {n: QUICK_ROUNDS if args.quick else args.rounds or k
              for n, k in ROUNDS.items()}

    print(f"building the {PRESET} preset", file=sys.stderr, flush=True)
    for step in (["cmake", "--preset", PRESET,
                  f"-DSPELLER_DICTIONARIES={';'.join(sources)}"],
                 ["cmake", "--build", "--preset", PRESET]):
        subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    cpu = pin()
    with tempfile.TemporaryDirectory() as scratch:
        files = {"empty": os.path.join(scratch, "empty"),
                 "bible4": os.path.join(scratch, "bible4"),
                 "height": os.path.join(scratch, "height"),
                 "copy": os.path.join(scratch, "speller-copy")}
        open(files["empty"], "w").close()
        with open(BIBLE, "rb") as f, open(files["bible4"], "wb") as out:
            out.write(f.read() * 4)
        with open(files["height"], "w") as f:
            f.write(f"{HEIGHT}\n")
        shutil.copy2(SPELLER, files["copy"])

        g = {name: group for name, group in groups(files, stems).items()
             if group.commands and name in chosen}
        if args.quick:
            for group in g.values():
                group.runs = min(group.runs, 1)
        words = words_loaded(stems, files["empty"]) if "memory" in g else {}
        print("warming up", file=sys.stderr, flush=True)
        for group in g.values():
            group.warm_up()
        progress = Progress(g.values(), rounds)
        for name, group in g.items():
            group.measure(rounds[name], progress)
        if "breakdown" in g:
            print("checks and printing, in process", file=sys.stderr,
                  flush=True)
            measured = in_process(args.quick)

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
    rows, withheld = report.ruled(rows)
    picture = ""
    if drawn:
        report.draw(drawn, totals, os.path.join(args.out, "breakdown.png"))
        picture = "![Where a run spends its time](breakdown.png)\n\n"

    table = report.table(rows, withheld, stamp(args, cpu))
    print(table)
    with open(os.path.join(args.out, "results.md"), "w") as f:
        f.write("# Benchmark results\n\n" + picture + table)
    missed = report.missed(rows)
    if missed and args.quick:
        print("--quick: its verdicts do not decide the status", file=sys.stderr)
    elif missed:
        print("targets missed:\n" + "\n".join(missed), file=sys.stderr)
        return 1
    elif withheld:
        print("verdicts withheld: the status says nothing of the targets",
              file=sys.stderr)
    return 0


def stamp(args, cpu):
    """What was measured, when, where and by which command: the options
    that shape the figures, so that it says how to make the run again."""
    options = (["--quick"] if args.quick else []) + \
        [f"--dictionary {shlex.quote(d)}" for d in args.dictionary] + \
        ([f"--groups {shlex.quote(args.groups)}"] if args.groups else []) + \
        ([f"--rounds {args.rounds}"] if args.rounds else [])
    return (f"Processor time (user and system) of each child, measured "
            f"{datetime.date.today().isoformat()} on processor {cpu} of "
            f"{os.cpu_count()}, {cpu_model()}, by `python3 bench/run.py"
            + "".join(f" {o}" for o in options) + "`"
            + (", too few rounds to trust" if args.quick else "") + ".")


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failed as e:
        sys.exit(str(e))
