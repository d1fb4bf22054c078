#!/usr/bin/env python3
"""Where a run of speller spends its time, how close speller and stairgen
come to the limits of their design, how speller stands against aspell and
hunspell, and how its cost grows with the text.  Builds the bench preset,
prints one table and writes it to bench/results.md, with the breakdown
drawn in bench/breakdown.png.

    python3 bench/run.py           # the README lists what it needs
    python3 bench/run.py --quick   # two rounds each, to try the script out

A round is one hyperfine run of one run of each command of a group (a few
for the short ones), so that load which drifts over the minutes weighs on
both sides of a ratio alike; the first round also warms each command up.  Every ratio is the median of the ratios taken within rounds, with
its spread (the interquartile range over the rounds) and their number.
"""

import datetime
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
SPELLER = os.path.join(BUILD, "speller", "speller")
UNTIMED = os.path.join(BUILD, "speller", "speller_untimed")
STAIRGEN = os.path.join(BUILD, "stairgen", "stairgen")
BENCH = os.path.join(BUILD, "bench")
LARGE = os.path.join(ROOT, "dictionaries", "large")
BIBLE = os.path.join(ROOT, "texts", "kjv.txt")
HEIGHT = 3000


class Ratio:
    """A figure over rounds: its median, quartiles and number of rounds."""

    def __init__(self, values):
        self.values = sorted(values)
        self.median = statistics.median(self.values)
        if len(self.values) > 1:
            q = statistics.quantiles(self.values, n=4, method="inclusive")
            self.q1, self.q3 = q[0], q[2]
        else:
            self.q1 = self.q3 = self.median


class Rounds:
    """Wall times of named commands, measured together in rounds."""

    def __init__(self, commands, rounds, quick, shell=False, runs=1):
        names = list(commands)
        self.times = {name: [] for name in names}
        for i in range(2 if quick else rounds):
            for name, seconds in zip(names, hyperfine(
                    [commands[n] for n in names], shell, runs, i == 0)):
                self.times[name].append(seconds)
        self.rounds = len(self.times[names[0]])

    def median(self, name):
        return statistics.median(self.times[name])

    def per_round(self, combine):
        """The Ratio of combine(t) over rounds, where t maps each name to
        its time in that round."""
        return Ratio([combine({n: v[i] for n, v in self.times.items()})
                      for i in range(self.rounds)])

    def ratio(self, a, b):
        return self.per_round(lambda t: t[a] / t[b])


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, text=True, capture_output=True,
                          cwd=ROOT, **kw)


def hyperfine(commands, shell, runs, warmup):
    """The median wall seconds of each command over runs runs, after one
    run to warm up when asked."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        args = ["hyperfine", "--style", "none", "--warmup",
                "1" if warmup else "0", "--runs", str(runs),
                "--export-json", out.name] + ([] if shell else ["-N"])
        run(args + commands)
        with open(out.name) as f:
            return [r["median"] for r in json.load(f)["results"]]


def peaks_kb(commands, rounds, quick):
    """Peak resident memory of each named shell command, one run of each a
    round, in kilobytes."""
    peaks = {name: [] for name in commands}
    for _ in range(2 if quick else rounds):
        for name, command in commands.items():
            r = subprocess.run(["/usr/bin/time", "-f", "%M", "sh", "-c",
                                "exec " + command], cwd=ROOT,
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, check=True)
            peaks[name].append(int(r.stderr.strip().splitlines()[-1]))
    return peaks


def in_process(quick):
    """Seconds of the checks and of the printing for one Bible, measured in
    process, as lists over repetitions."""
    reps = 3 if quick else 9
    out = run([os.path.join(BENCH, "parts_bench"),
               f"--benchmark_repetitions={reps}",
               "--benchmark_format=json"]).stdout
    parts = {"checks": [], "printing": []}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            name = b["run_name"].removeprefix("BM_")
            parts[name].append(b["real_time"] / 1e3)
    return parts


def row(what, figure, against="", ratio=None, target="", met=None):
    cells = ("", "", "") if ratio is None else (
        f"{ratio.median:.2f}", f"{ratio.q1:.2f} to {ratio.q3:.2f}",
        str(len(ratio.values)))
    return (what, figure, against) + cells + (
        target, "" if met is None else ("yes" if met else "no"))


def seconds(t):
    return f"{t:.3f} s" if t >= 0.1 else f"{t * 1e3:.1f} ms"


def breakdown(files, quick):
    """Where a Bible run spends its time, and how close speller comes to
    its floors.  Returns the rows and the parts of each run, for the
    figure."""
    c = {
        "timed": f"{SPELLER} {LARGE} {BIBLE}",
        "a copy of timed": f"{files['copy']} {LARGE} {BIBLE}",
        "untimed": f"{UNTIMED} {LARGE} {BIBLE}",
        "timed, empty text": f"{SPELLER} {LARGE} {files['empty']}",
        "untimed, empty text": f"{UNTIMED} {LARGE} {files['empty']}",
        "scan": f"{BENCH}/floor_scan {BIBLE}",
        "scan, empty text": f"{BENCH}/floor_scan {files['empty']}",
        "scan and samples": f"{BENCH}/floor_scan_samples {BIBLE}",
        "load": f"{BENCH}/floor_load {LARGE}",
    }
    r = Rounds(c, 15, quick)
    measured = in_process(quick)
    checks = statistics.median(measured["checks"])
    printing = statistics.median(measured["printing"])

    # Each part as a function of one round's times.
    parts = {
        "timed": {
            "start-up, load, size, unload":
                lambda t: t["timed, empty text"],
            "scan": lambda t: t["scan"] - t["scan, empty text"],
            "samples, two a word": lambda t: t["scan and samples"] - t["scan"],
            "checks": lambda t: checks,
            "printing": lambda t: printing,
        },
        "untimed": {
            "start-up, load, size, unload":
                lambda t: t["untimed, empty text"],
            "scan": lambda t: t["scan"] - t["scan, empty text"],
            "checks": lambda t: checks,
            "printing": lambda t: printing,
        },
    }
    rows, drawn = [], {}
    for run_name, run_parts in parts.items():
        total = r.median(run_name)
        drawn[run_name] = {}
        for part, time_of in run_parts.items():
            share = r.per_round(lambda t: time_of(t) / t[run_name])
            part_time = share.median * total
            drawn[run_name][part] = part_time
            rows.append(row(f"{run_name} speller, the Bible: {part}",
                            seconds(part_time), f"share of {seconds(total)}",
                            share))
        rest = r.per_round(lambda t: 1 - sum(
            f(t) for f in run_parts.values()) / t[run_name])
        drawn[run_name]["the rest: the parts slowing each other"] = (
            rest.median * total)
        rows.append(row(f"{run_name} speller, the Bible: the rest, "
                        "the parts slowing each other",
                        seconds(rest.median * total),
                        f"share of {seconds(total)}", rest))

    floors = [
        ("timed speller, the Bible", "timed",
         "floor: scan and two samples a word", "scan and samples", 1.25),
        ("untimed speller, the Bible", "untimed", "floor: scan alone",
         "scan", None),
        ("speller, empty text: start-up, load, size, unload",
         "timed, empty text", "floor: the words read into one allocation "
         "each", "load", None),
    ]
    for what, name, floor, floor_name, limit in floors:
        q = r.ratio(name, floor_name)
        rows.append(row(what, seconds(r.median(name)),
                        f"{floor} {seconds(r.median(floor_name))}", q,
                        "" if limit is None else f"<= {limit:.2f}",
                        None if limit is None else q.median <= limit))
    q = r.ratio("a copy of timed", "timed")
    rows.append(row("A/A: a copy of timed speller, the Bible",
                    seconds(r.median("a copy of timed")),
                    f"timed speller {seconds(r.median('timed'))}", q,
                    "0.98 to 1.02", 0.98 <= q.median <= 1.02))
    return rows, drawn


def peers(quick):
    """Untimed speller against aspell and hunspell, time and peak memory,
    and the timed one beside them."""
    c = {
        "untimed speller": f"{UNTIMED} {LARGE} {BIBLE} > /dev/null",
        "timed speller": f"{SPELLER} {LARGE} {BIBLE} > /dev/null",
    }
    if shutil.which("aspell"):
        c["aspell list"] = f"aspell list --lang=en < {BIBLE} > /dev/null"
    if shutil.which("hunspell"):
        c["hunspell -l"] = f"hunspell -d en_US -l {BIBLE} > /dev/null"
    r = Rounds(c, 9, quick, shell=True)
    m = peaks_kb(c, 5, quick)
    targets = {"aspell list": 0.90, "hunspell -l": 1.00}
    rows, totals = [], {}
    for peer in (p for p in c if p in targets):
        totals[peer] = r.median(peer)
        for ours in ("untimed speller", "timed speller"):
            q = r.ratio(ours, peer)
            limit = targets[peer] if ours == "untimed speller" else None
            rows.append(row(
                f"{ours} against {peer}, the Bible: time",
                seconds(r.median(ours)), f"{peer} {seconds(r.median(peer))}",
                q, "" if limit is None else
                (f"<= {limit:.2f}" if limit < 1 else f"< {limit:.2f}"),
                None if limit is None else
                (q.median <= limit if limit < 1 else q.median < limit)))
        q = Ratio([a / b for a, b in zip(m["untimed speller"], m[peer])])
        rows.append(row(
            f"untimed speller against {peer}, the Bible: peak memory",
            f"{statistics.median(m['untimed speller']):.0f} KB",
            f"{peer} {statistics.median(m[peer]):.0f} KB", q))
    return rows, totals


def scaling(files, quick):
    """Time per copy and peak memory of the untimed speller, the Bible once
    and four times: the timed one adds two samples a word, which grow with
    the words as the checks do, at several times the cost.  A copy's time
    leaves out what a run on an empty text costs, which no copy adds."""
    c = {"x1": f"{UNTIMED} {LARGE} {BIBLE}",
         "x4": f"{UNTIMED} {LARGE} {files['bible4']}",
         "empty": f"{UNTIMED} {LARGE} {files['empty']}"}
    r = Rounds(c, 9, quick)
    m = peaks_kb({n: c[n] for n in ("x1", "x4")}, 9, quick)
    q = r.per_round(lambda t: (t["x4"] - t["empty"]) / 4 /
                    (t["x1"] - t["empty"]))
    mem = Ratio([a / b for a, b in zip(m["x4"], m["x1"])])
    x1 = r.median("x1") - r.median("empty")
    x4 = (r.median("x4") - r.median("empty")) / 4
    return [
        row("untimed speller, the Bible x4: time per copy, beyond an "
            "empty text", seconds(x4), f"x1 {seconds(x1)}", q),
        row("untimed speller, the Bible x4: peak memory",
            f"{statistics.median(m['x4']):.0f} KB",
            f"x1 {statistics.median(m['x1']):.0f} KB", mem, "0.99 to 1.01",
            0.99 <= mem.median <= 1.01),
    ]


def stairs(files, quick):
    """stairgen against the floors of one call per byte, and of a row."""
    c = {
        "stairgen": f"{STAIRGEN} < {files['height']} > /dev/null",
        "putchar, locked once":
            f"{BENCH}/floor_putchar_locked_once {HEIGHT} > /dev/null",
        "putchar_unlocked":
            f"{BENCH}/floor_putchar_unlocked {HEIGHT} > /dev/null",
        "fwrite, a row a call": f"{BENCH}/floor_rows {HEIGHT} > /dev/null",
    }
    # A run is a tenth of a second, so each round takes ten of each.
    r = Rounds(c, 15, quick, shell=True, runs=10)
    rows = []
    for floor in ("putchar, locked once", "putchar_unlocked",
                  "fwrite, a row a call"):
        q = r.ratio("stairgen", floor)
        target = floor == "putchar, locked once"
        rows.append(row(f"stairgen, height {HEIGHT}",
                        seconds(r.median("stairgen")),
                        f"floor: {floor} {seconds(r.median(floor))}", q,
                        "<= 1.05" if target else "",
                        q.median <= 1.05 if target else None))
    return rows


def draw(drawn, totals, path):
    """One stacked bar per run of speller, its parts from the bottom up,
    and the peers' totals beside them.  A rest below zero, where the parts
    measured alone add up to more than the run, is left out of its bar; a
    bar far taller than the others is cut, its figure written on it."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    labels = [f"{n} speller" for n in drawn] + list(totals)
    parts = []
    for run_parts in drawn.values():
        parts += [p for p in run_parts if p not in parts]
    fig, ax = plt.subplots(figsize=(8, 4.5))
    bottoms = [0.0] * len(labels)
    for part in parts:
        heights = [max(0.0, drawn[n].get(part, 0.0)) for n in drawn]
        heights += [0.0] * len(totals)
        ax.bar(labels, heights, bottom=bottoms, label=part)
        bottoms = [b + h for b, h in zip(bottoms, heights)]
    peer_heights = [0.0] * len(drawn) + list(totals.values())
    ax.bar(labels, peer_heights, color="grey", label="peer, whole run")
    heights = [b + p for b, p in zip(bottoms, peer_heights)]
    second, tallest = sorted(heights)[-2:]
    top = 1.25 * second if tallest > 2 * second else 1.05 * tallest
    ax.set_ylim(0, top)
    for x, height in enumerate(heights):
        if height > top:
            ax.text(x, 0.95 * top, f"{height:.2f} s", ha="center",
                    va="top", color="white", fontweight="bold")
    ax.set_ylabel("wall seconds, the King James Bible")
    ax.set_title("Where a run spends its time")
    ax.legend(fontsize="small")
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "an unknown processor"


def main():
    quick = "--quick" in sys.argv
    run(["cmake", "--preset", "bench"])
    run(["cmake", "--build", "--preset", "bench"])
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

        rows, drawn = breakdown(files, quick)
        peer_rows, totals = peers(quick)
        rows += peer_rows + scaling(files, quick) + stairs(files, quick)
    draw(drawn, totals, os.path.join(ROOT, "bench", "breakdown.png"))

    head = ("what", "figure", "against", "ratio", "spread (IQR)", "rounds",
            "target", "met")
    lines = ["| " + " | ".join(head) + " |",
             "|" + "|".join(" --- " for _ in head) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    stamp = (f"Measured {datetime.date.today().isoformat()} on "
             f"{os.cpu_count()} cores of {cpu_model()} by "
             f"`python3 bench/run.py`"
             + (" --quick (too few rounds to trust)" if quick else "") + ".")
    table = "\n".join(lines) + "\n\n" + stamp + "\n"
    print(table)
    with open(os.path.join(ROOT, "bench", "results.md"), "w") as f:
        f.write("# Benchmark results\n\n"
                "![Where a run spends its time](breakdown.png)\n\n" + table)


if __name__ == "__main__":
    main()
