#!/usr/bin/env python3
"""Builds the bench preset and measures speller and stairgen against their
floors and peers.  Prints one table, writes it to bench/results.md and into
README.md between its bench markers.

    python3 bench/run.py            # needs hyperfine and GNU time
    python3 bench/run.py --quick    # fewer runs, for trying the script out

Times are medians of several runs; each ratio is the median of ratios taken
in single hyperfine runs, interleaved in rounds.  aspell (aspell-en) and hunspell (hunspell-en-us)
are measured when installed.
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


def paired(commands, rounds, shell=False):
    """Median wall seconds of each command, and the median over rounds of
    each one's time divided by the first one's.  A round is one hyperfine
    run of a few runs of each command, so that a machine whose load drifts
    weighs on both sides of every ratio alike."""
    rounds = 2 if QUICK else rounds
    times = [hyperfine(commands, 3, shell) for _ in range(rounds)]
    medians = [statistics.median(t[i] for t in times)
               for i in range(len(commands))]
    ratios = [statistics.median(t[i] / t[0] for t in times)
              for i in range(len(commands))]
    return medians, ratios


def peak_kb(cmd, runs=3, stdin=None):
    """Median peak resident memory of cmd, in kilobytes."""
    peaks = []
    for _ in range(1 if QUICK else runs):
        with open(stdin or os.devnull) as inp:
            r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, cwd=ROOT,
                               stdin=inp, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, check=True)
        peaks.append(int(r.stderr.strip().splitlines()[-1]))
    return statistics.median(peaks)


def summary_seconds(cmd, label, runs=5):
    values = []
    for _ in range(1 if QUICK else runs):
        out = run(cmd, cwd=ROOT).stdout
        values.append(float(re.search(label + r":\s+([0-9.]+)", out).group(1)))
    return statistics.median(values)


rows = []


def row(what, figure, against, ratio=None, target=None, met=None):
    rows.append((what, figure, against,
                 "" if ratio is None else f"{ratio:.2f}",
                 target or "", "" if met is None else ("yes" if met else "no")))


def main():
    run(["cmake", "--preset", "bench"], cwd=ROOT)
    run(["cmake", "--build", "--preset", "bench"], cwd=ROOT)
    scratch = tempfile.mkdtemp()
    try:
        measure(scratch)
    finally:
        shutil.rmtree(scratch)
    report()


def measure(scratch):
    empty = os.path.join(scratch, "empty")
    open(empty, "w").close()
    with open(BIBLE, "rb") as f:
        bible = f.read()
    texts = {}
    for copies in (1, 4, 16):
        texts[copies] = os.path.join(scratch, f"bible{copies}")
        with open(texts[copies], "wb") as f:
            f.write(bible * copies)

    # 1. The whole run against the floor of its design.
    (fl, sp), (_, r) = paired([f"{FLOOR}/floor_speller {BIBLE}",
                               f"{SPELLER} {LARGE} {BIBLE}"], 5)
    row("speller, the Bible, dictionaries/large", f"{sp:.3f} s",
        f"floor {fl:.3f} s", r, "<= 1.10", r <= 1.10)

    # 2. Time linear in the text, memory independent of it.
    sizes = (1, 4, 16)
    times, ratios = paired(
        [f"{SPELLER} {LARGE} {texts[c]}" for c in sizes], 3)
    t = dict(zip(sizes, times))
    m = {c: peak_kb([SPELLER, LARGE, texts[c]]) for c in sizes}
    for c, ratio in zip(sizes[1:], ratios[1:]):
        r = ratio / c
        row(f"speller, the Bible x{c}: time per copy", f"{t[c]:.3f} s",
            f"x1 {t[1]:.3f} s", r, "0.90 to 1.10", 0.9 <= r <= 1.1)
    for c in (4, 16):
        r = m[c] / m[1]
        row(f"speller, the Bible x{c}: peak memory", f"{m[c]:.0f} KB",
            f"x1 {m[1]:.0f} KB", r, "0.99 to 1.01", 0.99 <= r <= 1.01)

    # 3. load against reading and allocating alone.
    (fl, sp), (_, r) = paired([f"{FLOOR}/floor_load {LARGE}",
                               f"{SPELLER} {LARGE} {empty}"], 7)
    row("speller on an empty text (load, size, unload)", f"{sp * 1e3:.1f} ms",
        f"floor {fl * 1e3:.1f} ms", r, "<= 1.15", r <= 1.15)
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
    reps = 1 if QUICK else 5
    out = run([f"{FLOOR}/check_bench", f"--benchmark_repetitions={reps}",
               "--benchmark_format=json"]).stdout
    chains, _, js = out.partition("{")
    bench = {b["run_name"]: b["real_time"] for b in json.loads("{" + js)["benchmarks"]
             if b.get("aggregate_name", "median") == "median"}
    row("check, over the words of the Bible", f"{bench['BM_check']:.1f} ns",
        "", None)
    r = bench["BM_load"] / bench["BM_floor_load"]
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
        (peer, sp), (_, r) = paired([f"{command} > /dev/null",
                                     f"{SPELLER} {LARGE} {BIBLE} > /dev/null"],
                                    3, shell=True)
        row(f"{name}, the Bible: time", f"speller {sp:.3f} s",
            f"{name} {peer:.3f} s", r)
        ms = peak_kb([SPELLER, LARGE, BIBLE])
        mp = peak_kb(argv, stdin=stdin)
        row(f"{name}, the Bible: peak memory", f"speller {ms:.0f} KB",
            f"{name} {mp:.0f} KB", ms / mp)

    # 6. stairgen against the same bytes by putchar.
    height = os.path.join(scratch, "height")
    with open(height, "w") as f:
        f.write("3000\n")
    (fl, st), (_, r) = paired([f"{FLOOR}/floor_stairs 3000 > /dev/null",
                               f"{STAIRGEN} < {height} > /dev/null"], 5,
                              shell=True)
    row("stairgen, height 3000", f"{st * 1e3:.1f} ms",
        f"floor {fl * 1e3:.1f} ms", r, "<= 1.20", r <= 1.2)


def report():
    head = ("what", "figure", "against", "ratio", "target", "met")
    lines = ["| " + " | ".join(head) + " |",
             "|" + "|".join(" --- " for _ in head) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    stamp = (f"Measured {datetime.date.today().isoformat()} on {os.cpu_count()} "
             f"cores by `python3 bench/run.py`"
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
