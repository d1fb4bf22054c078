#!/usr/bin/env python3
"""Builds the bench preset and measures speller and stairgen against their
floors and peers.  Prints one table, writes it to bench/results.md and into
README.md between its bench markers.

    python3 bench/run.py            # needs hyperfine and GNU time
    python3 bench/run.py --quick    # fewer runs, for trying the script out

Times are medians of several runs.  Each ratio is the median of the ratios
taken in single hyperfine runs, interleaved in rounds, and comes with its
spread (the interquartile range over the rounds) and the number of rounds;
the A/A row, speller against a copy of itself, shows how much of any ratio
is noise.  aspell (aspell-en) and hunspell (hunspell, hunspell-en-us) are
measured when installed.
"""

import datetime
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
SPELLER = os.path.join(BUILD, "speller", "speller")
STAIRGEN = os.path.join(BUILD, "stairgen", "stairgen")
FLOOR = os.path.join(BUILD, "bench")
LARGE = os.path.join(ROOT, "dictionaries", "large")
BIBLE = os.path.join(ROOT, "texts", "kjv.txt")
QUICK = "--quick" in sys.argv


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, text=True, capture_output=True, **kw)


def hyperfine(commands, runs, shell=False):
    """Median wall seconds of each command, measured in one hyperfine run."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        args = ["hyperfine", "--style", "none", "--warmup", "1",
                "--runs", str(runs), "--export-json", out.name]
        if not shell:
            args.append("-N")
        run(args + commands, cwd=ROOT)
        with open(out.name) as f:
            return [r["median"] for r in json.load(f)["results"]]


class Ratio:
    """A ratio over rounds: its median, quartiles and number of rounds."""

    def __init__(self, values):
        self.values = sorted(values)
        self.median = statistics.median(self.values)
        if len(self.values) > 1:
            q = statistics.quantiles(self.values, n=4, method="inclusive")
            self.q1, self.q3 = q[0], q[2]
        else:
            self.q1 = self.q3 = self.median

    def scaled(self, factor):
        return Ratio([v * factor for v in self.values])


def paired(commands, rounds, shell=False):
    """Median wall seconds of each command, and a function giving the Ratio
    over rounds of command i's time to command j's.  A round is one
    hyperfine run of a few runs of each command, so that a machine whose
    load drifts weighs on both sides of every ratio alike."""
    rounds = 2 if QUICK else rounds
    times = [hyperfine(commands, 3, shell) for _ in range(rounds)]
    medians = [statistics.median(t[i] for t in times)
               for i in range(len(commands))]
    return medians, lambda i, j: Ratio([t[i] / t[j] for t in times])


def peaks_kb(cmd, runs=3, stdin=None):
    """Peak resident memory of cmd in each of a few runs, in kilobytes."""
    peaks = []
    for _ in range(1 if QUICK else runs):
        with open(stdin or os.devnull) as inp:
            r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, cwd=ROOT,
                               stdin=inp, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, check=True)
        peaks.append(int(r.stderr.strip().splitlines()[-1]))
    return peaks


def peak_kb(cmd, runs=3, stdin=None):
    """Median peak resident memory of cmd, in kilobytes."""
    return statistics.median(peaks_kb(cmd, runs, stdin))


def summary_seconds(cmd, label, runs=5):
    values = []
    for _ in range(1 if QUICK else runs):
        out = run(cmd, cwd=ROOT).stdout
        values.append(float(re.search(label + r":\s+([0-9.]+)", out).group(1)))
    return statistics.median(values)


rows = []


def row(what, figure, against, ratio=None, target=None, met=None):
    """One line of the table; ratio is a Ratio, or None."""
    if ratio is None:
        cells = ("", "", "")
    else:
        cells = (f"{ratio.median:.2f}", f"{ratio.q1:.2f} to {ratio.q3:.2f}",
                 str(len(ratio.values)))
    rows.append((what, figure, against) + cells +
                (target or "", "" if met is None else ("yes" if met else "no")))


def main():
    run(["cmake", "--preset", "bench"], cwd=ROOT)
    run(["cmake", "--build", "--preset", "bench"], cwd=ROOT)
    scratch = tempfile.mkdtemp()
    try:
        lock = measure(scratch)
    finally:
        shutil.rmtree(scratch)
    report(lock)


def measure(scratch):
    """Fills the table; returns the nanoseconds that one putchar spends on
    taking and releasing its lock."""
    empty = os.path.join(scratch, "empty")
    open(empty, "w").close()
    with open(BIBLE, "rb") as f:
        bible = f.read()
    texts = {}
    for copies in (1, 4, 16):
        texts[copies] = os.path.join(scratch, f"bible{copies}")
        with open(texts[copies], "wb") as f:
            f.write(bible * copies)

    # 1. The whole run against the floors of its design, and against a copy
    # of itself.
    copy = os.path.join(scratch, "speller-copy")
    shutil.copy2(SPELLER, copy)
    (locked, sp, cp, fl), ratio = paired(
        [f"{FLOOR}/floor_speller_locked {BIBLE}", f"{SPELLER} {LARGE} {BIBLE}",
         f"{copy} {LARGE} {BIBLE}", f"{FLOOR}/floor_speller {BIBLE}"], 7)
    r = ratio(1, 0)
    row("speller, the Bible, dictionaries/large", f"{sp:.3f} s",
        f"floor, text locked once {locked:.3f} s", r, "<= 1.05",
        r.median <= 1.05)
    r = ratio(1, 3)
    row("speller, the Bible, dictionaries/large", f"{sp:.3f} s",
        f"floor, text locked per fread {fl:.3f} s", r)
    r = ratio(2, 1)
    row("A/A: a copy of speller against speller, the Bible", f"{cp:.3f} s",
        f"speller {sp:.3f} s", r, "0.98 to 1.02", 0.98 <= r.median <= 1.02)

    # 2. Time linear in the text, memory independent of it.
    sizes = (1, 4, 16)
    times, ratio = paired(
        [f"{SPELLER} {LARGE} {texts[c]}" for c in sizes], 3)
    t = dict(zip(sizes, times))
    # Peak memory varies by about 1% from run to run whatever the text, so
    # it is sampled in interleaved rounds, a run of each size per round.
    m = {c: [] for c in sizes}
    for _ in range(1 if QUICK else 9):
        for c in sizes:
            m[c] += peaks_kb([SPELLER, LARGE, texts[c]], 1)
    for i, c in enumerate(sizes[1:], 1):
        r = ratio(i, 0).scaled(1 / c)
        row(f"speller, the Bible x{c}: time per copy", f"{t[c]:.3f} s",
            f"x1 {t[1]:.3f} s", r, "0.90 to 1.10", 0.9 <= r.median <= 1.1)
    for c in (4, 16):
        r = Ratio([a / b for a, b in zip(m[c], m[1])])
        row(f"speller, the Bible x{c}: peak memory",
            f"{statistics.median(m[c]):.0f} KB",
            f"x1 {statistics.median(m[1]):.0f} KB", r, "0.99 to 1.01",
            0.99 <= r.median <= 1.01)

    # 3. load, size and unload against reading, allocating and releasing
    # alone.
    (rel, sp, fl), ratio = paired([f"{FLOOR}/floor_load_release {LARGE}",
                                   f"{SPELLER} {LARGE} {empty}",
                                   f"{FLOOR}/floor_load {LARGE}"], 9)
    r = ratio(1, 0)
    row("speller on an empty text (load, size, unload)", f"{sp * 1e3:.1f} ms",
        f"floor, load and release {rel * 1e3:.1f} ms", r, "<= 1.10",
        r.median <= 1.10)
    r = ratio(1, 2)
    row("speller on an empty text (load, size, unload)", f"{sp * 1e3:.1f} ms",
        f"floor, load alone {fl * 1e3:.1f} ms", r)
    load = summary_seconds([SPELLER, LARGE, empty], "TIME IN load")
    unload = summary_seconds([SPELLER, LARGE, empty], "TIME IN unload")
    row("TIME IN load / TIME IN unload, as printed", f"{load:.2f} / {unload:.2f} s",
        "", None)
    words = int(run(["wc", "-l", LARGE]).stdout.split()[0])
    full = peak_kb([SPELLER, LARGE, empty], 5)
    bare = peak_kb([SPELLER, empty, empty], 5)
    row("peak memory per dictionary word",
        f"{(full - bare) * 1024 / words:.1f} bytes",
        f"{full:.0f} KB against {bare:.0f} KB empty", None)

    # 4. check and load in isolation, and the chains.
    reps = 2 if QUICK else 7
    out = run([f"{FLOOR}/check_bench", f"--benchmark_repetitions={reps}",
               "--benchmark_format=json"]).stdout
    chains, _, js = out.partition("{")
    each = {}
    for b in json.loads("{" + js)["benchmarks"]:
        if b.get("run_type") == "iteration":
            each.setdefault(b["run_name"], []).append(b["real_time"])
    bench = {name: statistics.median(v) for name, v in each.items()}
    row("check, over the words of the Bible", f"{bench['BM_check']:.1f} ns",
        "", None)
    r = Ratio([a / b for a, b in zip(each["BM_load"], each["BM_floor_load"])])
    row("load alone, in process", f"{bench['BM_load']:.1f} ms",
        f"floor {bench['BM_floor_load']:.1f} ms", r)
    row("unload alone, in process", f"{bench['BM_unload']:.1f} ms", "", None)
    for line in chains.strip().splitlines():
        row("chains of dictionaries/large", line.strip(), "", None)

    # 5. Peers, which do other work: affixes, suggestions, their own lists.
    peers = []
    if shutil.which("aspell"):
        peers.append(("aspell list", f"aspell list --lang=en < {BIBLE}",
                      ["aspell", "list", "--lang=en"], BIBLE))
    if shutil.which("hunspell"):
        peers.append(("hunspell -l", f"hunspell -d en_US -l {BIBLE}",
                      ["hunspell", "-d", "en_US", "-l", BIBLE], None))
    for name, command, argv, stdin in peers:
        (peer, sp), ratio = paired([f"{command} > /dev/null",
                                    f"{SPELLER} {LARGE} {BIBLE} > /dev/null"],
                                   3, shell=True)
        row(f"{name}, the Bible: time", f"speller {sp:.3f} s",
            f"{name} {peer:.3f} s", ratio(1, 0))
        ms = peaks_kb([SPELLER, LARGE, BIBLE])
        mp = peaks_kb(argv, stdin=stdin)
        row(f"{name}, the Bible: peak memory",
            f"speller {statistics.median(ms):.0f} KB",
            f"{name} {statistics.median(mp):.0f} KB",
            Ratio([a / b for a, b in zip(ms, mp)]))

    # 6. stairgen against the same bytes, one call each: putchar with
    # standard output locked once, as stairgen does it; putc, which glibc
    # lets skip the lock in a single-threaded process; putchar taking the
    # lock each time.
    height = os.path.join(scratch, "height")
    with open(height, "w") as f:
        f.write("3000\n")
    (locked, st, putc, plain), ratio = paired(
        [f"{FLOOR}/floor_stairs_locked 3000 > /dev/null",
         f"{STAIRGEN} < {height} > /dev/null",
         f"{FLOOR}/floor_stairs_putc 3000 > /dev/null",
         f"{FLOOR}/floor_stairs 3000 > /dev/null"], 9, shell=True)
    r = ratio(1, 0)
    row("stairgen, height 3000", f"{st * 1e3:.1f} ms",
        f"floor, putchar locked once {locked * 1e3:.1f} ms", r, "<= 1.10",
        r.median <= 1.10)
    row("stairgen, height 3000", f"{st * 1e3:.1f} ms",
        f"floor, putc {putc * 1e3:.1f} ms", ratio(1, 2))
    row("stairgen, height 3000", f"{st * 1e3:.1f} ms",
        f"floor, putchar locked each time {plain * 1e3:.1f} ms", ratio(1, 3))
    # The bytes of the staircase, and what a putchar's lock costs in each.
    chars = 8 + 3000 * 3001 + 3000
    return (plain - locked) * 1e9 / chars


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "an unknown processor"


def report(lock):
    head = ("what", "figure", "against", "ratio", "spread (IQR)", "rounds",
            "target", "met")
    lines = ["| " + " | ".join(head) + " |",
             "|" + "|".join(" --- " for _ in head) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    stamp = (f"Measured {datetime.date.today().isoformat()} on {os.cpu_count()} "
             f"cores of {cpu_model()}, where taking and releasing the lock "
             f"of a putchar costs {lock:.1f} ns, by `python3 bench/run.py`"
             + (" --quick (too few runs to trust)" if QUICK else "") + ".")
    table = "\n".join(lines) + "\n\n" + stamp + "\n"
    print(table)
    with open(os.path.join(ROOT, "bench", "results.md"), "w") as f:
        f.write(table)
    readme = os.path.join(ROOT, "README.md")
    with open(readme) as f:
        text = f.read()
    begin, end = "<!-- bench:begin -->\n", "<!-- bench:end -->"
    if begin in text and end in text:
        before, rest = text.split(begin, 1)
        after = rest.split(end, 1)[1]
        with open(readme, "w") as f:
            f.write(before + begin + table + end + after)


if __name__ == "__main__":
    main()
