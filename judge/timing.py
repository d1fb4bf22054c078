"""The judge's timing of a dictionary against the project's: each of the
four operations in the process (op_times), the whole runs of speller, an
A/A row of the project's against a copy of itself, and the memory rows,
all through the benchmark's measurement (bench/measure.py), in rounds that
take turns.
"""

import fcntl
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))), "bench"))
import measure  # noqa: E402

OPERATIONS = ("load", "check", "size", "unload")
# The A/A row is in band, and the machine quiet enough for words, when its
# median lies within the first pair and its quartiles within the second.
AA_MEDIAN = (0.97, 1.03)
AA_SPREAD = (0.94, 1.06)
# Lock shared by every judge on this machine, taken for the timing alone,
# since the runs of all are pinned to one processor of it: in a folder that
# no judge's TMPDIR moves.
LOCK = os.path.join("/run/lock" if os.path.isdir("/run/lock") else "/tmp",
                    "speller-judge-timing.lock")
AA = "A/A: the project's timed speller against a copy of itself"
# What each row of the whole runs times, and its command's words.
WHOLE = (("timed", "timed speller, the Bible"),
         ("untimed", "untimed speller, the Bible"),
         ("empty", "timed speller, an empty text: start-up, load, size, "
                   "unload"))
MEMORY = ("peak memory", "the list's own memory", "bytes a word")


def op_figures(out):
    """op_times's own figures: the seconds of each operation."""
    figures = {}
    for line in out.splitlines():
        name, _, value = line.partition(" ")
        if name in OPERATIONS:
            figures[name] = float(value)
    if set(figures) != set(OPERATIONS):
        raise measure.Failed("op_times printed no time of each operation")
    return figures


class Row:
    """A figure of the dictionary against the project's over rounds."""

    def __init__(self, what, ratio, yours, theirs, unit):
        self.what, self.ratio = what, ratio
        self.yours, self.theirs, self.unit = yours, theirs, unit
        self.words = ""


def time_sources(stems, programs, words, large, bible, rounds, say):
    """The rows of each stem, by stem, and the A/A row of each, measured
    while no other judge on this machine times.  programs(stem) gives a
    stem's timed and untimed speller and op_times, None the project's;
    words, by stem, the words that size counts of the large list."""
    lock = shared_lock(LOCK)
    try:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            say("another judge on this machine is timing: waiting for it")
            fcntl.flock(lock, fcntl.LOCK_EX)
        affinity = os.sched_getaffinity(0)
        try:
            measure.pin()
            return measured(stems, programs, words, large, bible, rounds,
                            say)
        finally:
            os.sched_setaffinity(0, affinity)
    finally:
        os.close(lock)


def shared_lock(path):
    """A descriptor of the lock file at path, which any user may lock: one
    made by another is opened to read, which is all that flock needs and
    all that a shared folder such as /tmp lets a second user do."""
    while True:
        try:
            return os.open(path, os.O_RDONLY)
        except FileNotFoundError:
            pass
        try:
            return os.open(path, os.O_RDONLY | os.O_CREAT | os.O_EXCL, 0o644)
        except FileExistsError:
            continue


def measured(stems, programs, words, large, bible, rounds, say):
    with tempfile.TemporaryDirectory(prefix="judge-timing-") as scratch:
        empty = os.path.join(scratch, "empty")
        open(empty, "w").close()
        project = programs(None)
        copy = os.path.join(scratch, "speller-copy")
        shutil.copy2(project["timed"], copy)
        op_copy = os.path.join(scratch, "op_times-copy")
        shutil.copy2(project["op_times"], op_copy)
        groups = {}
        for stem in stems:
            commands = {}
            for who, p in (("project", project), ("yours", programs(stem))):
                commands[f"{who} timed"] = measure.Command(
                    p["timed"], large, bible)
                commands[f"{who} untimed"] = measure.Command(
                    p["untimed"], large, bible)
                commands[f"{who} empty"] = measure.Command(
                    p["timed"], large, empty)
                commands[f"{who} operations"] = measure.Command(
                    p["op_times"], large, bible, figures=op_figures)
                commands[f"{who} memory, large list"] = measure.Command(
                    p["untimed"], large, bible)
                commands[f"{who} memory, empty list"] = measure.Command(
                    p["untimed"], empty, bible)
            commands["copy timed"] = measure.Command(copy, large, bible)
            commands["copy operations"] = measure.Command(
                op_copy, large, bible, figures=op_figures)
            timing = measure.Group(f"{stem}, time", {
                n: c for n, c in commands.items() if "memory" not in n})
            memory = measure.Group(f"{stem}, memory", {
                n: c for n, c in commands.items() if "memory" in n},
                runs=0, peaks=[n for n in commands if "memory" in n])
            groups[stem] = (timing, memory)
        say("warming up")
        for timing, memory in groups.values():
            timing.warm_up()
            memory.warm_up()
        every = [g for pair in groups.values() for g in pair]
        progress = measure.Progress(every, {g.name: rounds for g in every},
                                    say)
        for g in every:
            g.measure(rounds, progress)
    return {stem: rows(timing, memory, words, stem)
            for stem, (timing, memory) in groups.items()}


def rows(timing, memory, words, stem):
    """The rows of one dictionary, the A/A row last."""
    out = []
    # Each operation's own noise, the project's op_times against a copy of
    # itself: a size of a few nanoseconds varies as no whole run does.
    noise = {}
    for op in OPERATIONS:
        out.append(Row(op, timing.ratio("yours operations",
                                        "project operations", op),
                       timing.median("yours operations", op),
                       timing.median("project operations", op), "s"))
        noise[op] = timing.ratio("copy operations", "project operations",
                                 op)
    for name, what in WHOLE:
        out.append(Row(what, timing.ratio(f"yours {name}",
                                          f"project {name}"),
                       timing.median(f"yours {name}"),
                       timing.median(f"project {name}"), "s"))

    def figures(who, count):
        large = memory.peaks[f"{who} memory, large list"]
        empty = memory.peaks[f"{who} memory, empty list"]
        own = [a - b for a, b in zip(large, empty)]
        return {"peak memory": (large, "KB"),
                "the list's own memory": (own, "KB"),
                "bytes a word": ([k * 1024 / max(count, 1) for k in own],
                                 "bytes")}

    yours, theirs = figures("yours", words[stem]), figures("project",
                                                           words[None])
    for figure in MEMORY:
        (a, unit), (b, _) = yours[figure], theirs[figure]
        out.append(Row(f"{figure}, untimed, the Bible with the large list",
                       measure.Ratio([x / y if y else float("inf")
                                      for x, y in zip(a, b)]),
                       measure.Ratio(a).median, measure.Ratio(b).median,
                       unit))
    aa = Row(AA, timing.ratio("copy timed", "project timed"),
             timing.median("copy timed"), timing.median("project timed"),
             "s")
    quiet = in_band(aa.ratio)
    aa.words = ("in band: quiet enough for words" if quiet
                else "out of band: too noisy for words")
    for r in out:
        r.words = said(r, noise.get(r.what, aa.ratio)) if quiet else ""
    return out + [aa]


def in_band(r):
    return (AA_MEDIAN[0] <= r.median <= AA_MEDIAN[1]
            and AA_SPREAD[0] <= r.q1 and r.q3 <= AA_SPREAD[1])


def said(row, aa):
    """A row's ratio in words, told apart from the noise when its quartiles
    lie wholly beyond those of aa, its A/A ratio, or for memory, which
    varies little from run to run, beyond a hundredth of 1."""
    r = row.ratio
    if row.unit == "s":
        (low, high), (more, less) = (aa.q1, aa.q3), ("slower", "faster")
    else:
        (low, high), (more, less) = (0.99, 1.01), ("bigger", "smaller")
    if r.q1 > max(high, 1):
        return times(r.median, more)
    if r.q3 < min(low, 1) and r.median > 0:
        return times(1 / r.median, less)
    return "no difference told apart from the noise"


def times(factor, word):
    """factor in words: a share of more or less near 1, else a multiple."""
    if word in ("bigger", "smaller"):
        share = factor - 1 if word == "bigger" else 1 - 1 / factor
        if share < 1:
            return f"{share * 100:.0f}% {word}"
    elif factor < 1.1:
        return f"{(factor - 1) * 100:.0f}% {word}"
    return f"{factor:.2g} times {word}" if factor < 10 else \
        f"{factor:.0f} times {word}"


def shown(value, unit):
    """A figure in the unit that suits it."""
    if unit != "s":
        return f"{value:.0f} {unit}" if unit == "KB" else f"{value:.1f} B"
    for scale, name in ((1, "s"), (1e-3, "ms"), (1e-6, "µs"), (1e-9, "ns")):
        if value >= scale or name == "ns":
            v = value / scale
            return f"{v:.{2 if v < 10 else 1 if v < 100 else 0}f} {name}"


# The table's sections, each with the rows it holds, and its column of
# labels, whose width fits every label.
SECTIONS = (("in the process, the large list and the Bible's words",
             OPERATIONS),
            ("whole runs of speller, the large list", [w for _, w in WHOLE]),
            ("untimed speller, the Bible with the large list", MEMORY),
            ("the machine's noise", (AA,)))
LABELS = {"the list's own memory": "list's own memory",
          "check": "check, each word", "size": "size, a call", WHOLE[0][1]: "timed, the Bible",
          WHOLE[1][1]: "untimed, the Bible", WHOLE[2][1]: "an empty text",
          AA: "A/A, timed, twice"}
LABEL = 20
COLUMNS = 100


def table(rows_of, rounds):
    """The lines of each dictionary's timing, within COLUMNS columns."""
    lines = []
    for stem, rs in rows_of.items():
        by = {r.what.split(",")[0] if r.what.startswith(MEMORY) else r.what:
              r for r in rs}
        lines.append(f"{stem} against the project's dictionary, {rounds} "
                     "rounds that take turns")
        lines.append(f"  {'':<{LABEL}} {'ratio (quartiles)':<17}"
                     f"{'yours':>9} {'project':>9}")
        for title, names in SECTIONS:
            lines.append(f" {title}")
            for name in names:
                r = by[name]
                label = LABELS.get(name, name)
                ratio = (f"{r.ratio.median:.2f} ({r.ratio.q1:.2f}-"
                         f"{r.ratio.q3:.2f})")
                line = (f"  {label:<{LABEL}} {ratio:<17}"
                        f"{shown(r.yours, r.unit):>9} "
                        f"{shown(r.theirs, r.unit):>9}")
                if r.words and len(line) + 2 + len(r.words) <= COLUMNS:
                    line += "  " + r.words
                elif r.words:
                    lines.append(line)
                    line = " " * (COLUMNS - len(r.words)) + r.words
                lines.append(line)
    return lines


def summary(rs):
    """The words on a dictionary's time and memory for its first line."""
    by = {r.what: r for r in rs}
    aa = by[AA]
    if not in_band(aa.ratio):
        return "time and memory below; the machine was too noisy for words"
    check, whole = by["check"], by[WHOLE[0][1]]
    per_word = by[f"{MEMORY[2]}, untimed, the Bible with the large list"]
    return (f"check: {check.words}; the timed run: {whole.words}; bytes a "
            f"word: {per_word.words}")


def draw(rows_of, path):
    """Each dictionary's operations and whole runs beside the project's, on
    a scale of powers of ten, each bar of its own marked with its ratio, and
    its memory a word beside the project's."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    stems = list(rows_of)
    fig, axes = plt.subplots(len(stems), 2, figsize=(12, 4.2 * len(stems)),
                             gridspec_kw={"width_ratios": [4, 1]},
                             squeeze=False)
    for (left, right), stem in zip(axes, stems):
        rs = [r for r in rows_of[stem] if r.unit == "s" and r.what != AA]
        labels = [LABELS.get(r.what, r.what) for r in rs]
        x = range(len(rs))
        for offset, who, values, colour in (
                (-0.2, "the project's", [r.theirs for r in rs], "grey"),
                (0.2, stem, [r.yours for r in rs], "tab:blue")):
            left.bar([i + offset for i in x], values, width=0.4, label=who,
                     color=colour)
        left.set_yscale("log")
        lowest = min(min(r.yours, r.theirs) for r in rs)
        highest = max(max(r.yours, r.theirs) for r in rs)
        left.set_ylim(lowest / 4, highest * 3)
        left.set_xticks(list(x), labels, fontsize="small")
        left.set_ylabel("processor seconds, median of rounds")
        left.set_title(f"{stem}: where the time goes")
        left.legend(fontsize="small", loc="upper left")
        for i, r in enumerate(rs):
            left.text(i + 0.2, r.yours * 1.1, f"{r.ratio.median:.2f}x",
                      ha="center", va="bottom", fontsize="small")
        word = next(r for r in rows_of[stem] if r.what.startswith(MEMORY[2]))
        right.bar(["the project's", stem], [word.theirs, word.yours],
                  color=["grey", "tab:blue"])
        right.set_ylabel("bytes a word of the large list")
        right.set_title("memory")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
