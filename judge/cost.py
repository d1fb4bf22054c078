"""The judge's timing of a dictionary against the project's: each of the
four operations in the process (op_times), less the clock's own cost, the
whole runs of speller, an A/A row of the project's against a copy of
itself, and the memory rows, all through the benchmark's measurement
(pylib/measure.py), in rounds that take turns; its table, within the
terminal's width (pylib/terminal.py), its summary, and its picture of where
the time and the memory go.
"""

import fcntl
import math
import os
import shutil
import subprocess
import tempfile
import textwrap

import build
import progress
import works
from paths import BIBLE, LARGE, WORK
from pylib import measure, terminal
from pylib.summary import words_in_dictionary
from rules import OPERATIONS

# op_times's figures, in seconds, each less the clock's own cost: the four
# operations (check's over every word of the text), check's of a word, and
# that cost, a pair of reads of the clock around nothing.
FIGURES = OPERATIONS + ("check_word", "clock")
# Memory varies little from run to run: a ratio is told apart from 1 beyond
# this share, and kilobytes beyond this share of the project's peak.
MEMORY_NOISE = 0.01
# Lock shared by every judge on this machine, taken for the timing alone,
# since the runs of all are pinned to one processor of it: in the machine's
# folder for locks, whose home is script/install.sh, and which no judge's
# TMPDIR moves.
LOCK = os.path.join("/run/lock" if os.path.isdir("/run/lock") else "/tmp",
                    "speller-judge-timing.lock")
AA = "A/A: the project's timed speller against a copy of itself"
# The rows, each its key, what it measures and its label in the table: in
# the process, one call or one word each, and the clock's cost taken out of
# them; check over every word, which the picture splits the runs with; the
# whole runs, the untimed first, whose time is the dictionary's and the
# scanner's, where the timed one's is mostly its reads of the clock.
IN_PROCESS = (("load", "load, a call", "load, a call"),
              ("check_word", "check, a word of the Bible", "check, a word"),
              ("size", "size, a call", "size, a call"),
              ("unload", "unload, a call", "unload, a call"),
              ("clock", "the clock's own cost, a pair of reads, taken out "
                        "of each time in the process", "clock, a read pair"))
CHECK_ALL = ("check", "check, all the Bible's words",
             "check, all the Bible's words")
WHOLE = (("untimed", "untimed speller, the Bible", "untimed, the Bible"),
         ("timed", "timed speller, the Bible", "timed, the Bible"),
         ("empty", "timed speller, an empty text: start-up, load, size, "
                   "unload", "an empty text"))
MEMORY = (("peak", "peak memory, untimed, the Bible with the large list",
           "peak, the Bible"),
          ("own", "the list's own memory, untimed: the peak with the large "
                  "list less that with an empty list, on an empty text",
           "list's own memory"),
          ("word", "bytes a word of the list's own memory", "bytes a word"))
# The clock row's words, which are no ratio's.
TAKEN_OUT = "taken out of each time above"
NO_DIFFERENCE = "no difference told apart from the noise"


def op_figures(out):
    """op_times's own figures: the seconds of each of FIGURES."""
    figures = {}
    for line in out.splitlines():
        name, _, value = line.partition(" ")
        if name in FIGURES:
            figures[name] = float(value)
    if set(figures) != set(FIGURES):
        raise measure.Failed("op_times printed no time of each operation")
    return figures


class Row:
    """A figure of the dictionary against the project's over rounds, known
    by its key, with what it measures in words and its label in the
    table."""

    def __init__(self, key, what, label, ratio, yours, theirs, unit):
        self.key, self.what, self.label = key, what, label
        self.ratio = ratio
        self.yours, self.theirs, self.unit = yours, theirs, unit
        self.words = ""
        # For the peak row: the kilobytes of each round that make up the
        # peak, by "yours" and "project": with no list and no text, the
        # list's own, and what checking the text adds.
        self.parts = {}


def timed(sources, plain, args, picture):
    """Each source's timing rows against the project's,
    on as much of the Bible as the slowest source's rounds can time within
    the budget, drawn in picture, or why there are none."""
    rounds = args.rounds
    with open(BIBLE, "rb") as f:
        total = len(works.WORD.findall(f.read()))
    # Each round runs op_times, the timed and the untimed speller on the
    # text and the timed one on an empty text RUNS times each, and takes
    # three peaks of memory: one on the text and two on an empty text, one
    # of them loading the large list.  Each run that loads the list is
    # counted as a run over the text, which overstates those on an empty
    # one, and the peak with neither, which costs next to nothing, not.
    each_round = 4 * measure.RUNS + 2
    words = min(s.pace.timing_fitting(total, args.budget, rounds, each_round)
                if s.pace else total for s in sources)
    bible = BIBLE
    if words < total:
        bible, _ = works.texts(WORK, BIBLE, words)
        for s in sources:
            s.notes.append(f"timed on the first {words:,} of the Bible's "
                           f"{total:,} words, which the slowest source's "
                           f"{rounds} rounds time within {args.budget:.0f} s")

    def programs(stem):
        return {kind: build.program(plain, kind, stem)
                for kind in ("timed", "untimed", "op_times")}

    empty = os.path.join(WORK, "empty")
    words = {}
    for stem in [None] + [s.stem for s in sources]:
        done = subprocess.run([programs(stem)["timed"], LARGE, empty],
                              capture_output=True)
        words[stem] = words_in_dictionary(done.stdout) or 0
    try:
        rows = time_sources([s.stem for s in sources], programs,
                            words, LARGE, bible, rounds, progress.say)
    except measure.Failed as e:
        return {"failed": str(e)}
    draw(rows, picture)
    return {"rows": rows, "picture": picture, "rounds": rounds}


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
                # The peak on the Bible, and on an empty text with the
                # large list and with an empty one, which tell the list's
                # own memory from what checking the text adds.
                commands[f"{who} memory, large list"] = measure.Command(
                    p["untimed"], large, bible)
                commands[f"{who} memory, large list, empty text"] = \
                    measure.Command(p["untimed"], large, empty)
                commands[f"{who} memory, empty list, empty text"] = \
                    measure.Command(p["untimed"], empty, empty)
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
        shown = measure.Progress(every, {g.name: rounds for g in every}, say)
        for g in every:
            g.measure(rounds, shown)
    return {stem: rows(timing, memory, words, stem)
            for stem, (timing, memory) in groups.items()}


def rows(timing, memory, words, stem):
    """The rows of one dictionary, the A/A row last."""
    out = []
    # Each operation's own noise, the project's op_times against a copy of
    # itself: a size of a few nanoseconds varies as no whole run does.
    noise = {}
    for key, what, label in IN_PROCESS + (CHECK_ALL,):
        out.append(Row(key, what, label,
                       quotients(timing, "yours operations",
                                 "project operations", key),
                       timing.median("yours operations", key),
                       timing.median("project operations", key), "s"))
        noise[key] = quotients(timing, "copy operations",
                               "project operations", key)
    for key, what, label in WHOLE:
        out.append(Row(key, what, label,
                       quotients(timing, f"yours {key}", f"project {key}"),
                       timing.median(f"yours {key}"),
                       timing.median(f"project {key}"), "s"))

    def figures(who, count):
        peaks = memory.peaks
        full = peaks[f"{who} memory, large list"]
        listed = peaks[f"{who} memory, large list, empty text"]
        bare = peaks[f"{who} memory, empty list, empty text"]
        own = [a - b for a, b in zip(listed, bare)]
        text = [a - b for a, b in zip(full, listed)]
        return {"peak": (full, "KB"), "own": (own, "KB"),
                "word": ([k * 1024 / max(count, 1) for k in own], "bytes"),
                "parts": (bare, own, text)}

    yours, theirs = figures("yours", words[stem]), figures("project",
                                                           words[None])
    for key, what, label in MEMORY:
        (a, unit), (b, _) = yours[key], theirs[key]
        out.append(Row(key, what, label,
                       measure.Ratio([quotient(x, y) for x, y in zip(a, b)]),
                       measure.Ratio(a).median, measure.Ratio(b).median,
                       unit))
    out[-len(MEMORY)].parts = {"yours": yours["parts"],
                               "project": theirs["parts"]}
    aa = Row("aa", AA, "A/A, timed, twice",
             quotients(timing, "copy timed", "project timed"),
             timing.median("copy timed"), timing.median("project timed"),
             "s")
    quiet = measure.in_band(aa.ratio)
    aa.words = ("in band: quiet enough for words" if quiet
                else "out of band: too noisy for words")
    for r in out:
        if r.key == "clock":
            r.words = TAKEN_OUT
        elif quiet:
            r.words = said(r, noise.get(r.key, aa.ratio))
    return out + [aa]


def quotient(a, b):
    """a / b, where a b of zero, as a figure less the clock's cost can be,
    gives 1 beside an a of zero and no finite ratio beside any other."""
    if b:
        return a / b
    return 1.0 if not a else float("inf")


def quotients(group, a, b, figure=measure.CPU):
    """The Ratio over rounds of a's figure to b's in group."""
    return group.per_round(lambda t: quotient(t[a], t[b]), figure)


def said(row, aa):
    """A row's ratio in words, told apart from the noise when its quartiles
    lie wholly beyond those of aa, its A/A ratio, or for memory, beyond
    MEMORY_NOISE of 1."""
    r = row.ratio
    if row.unit == "s":
        (low, high), (more, less) = (aa.q1, aa.q3), ("slower", "faster")
    else:
        (low, high), (more, less) = ((1 - MEMORY_NOISE, 1 + MEMORY_NOISE),
                                     ("bigger", "smaller"))
    # Quartiles of ratios to a figure of zero are no numbers.
    if r.q1 > max(high, 1) or r.median == float("inf"):
        return times(r.median, more)
    if r.q3 < min(low, 1):
        return times(1 / r.median, less) if r.median > 0 else \
            f"{less}, its figure being zero"
    return NO_DIFFERENCE


def times(factor, word):
    """factor in words: a share of more or less near 1, else a multiple."""
    if factor == float("inf"):
        return f"{word}, the project's figure being zero"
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
    if unit == "KB":
        return f"{value:.0f} KB" if abs(value) < 100000 else \
            f"{value / 1024:.0f} MB"
    if unit != "s":
        return f"{value:.1f} B"
    # A value just below a unit is shown in it, as it rounds to 1.00.
    for scale, name in ((1, "s"), (1e-3, "ms"), (1e-6, "µs"), (1e-9, "ns")):
        if value >= scale * 0.9995 or name == "ns":
            v = value / scale
            return f"{v:.{2 if v < 10 else 1 if v < 100 else 0}f} {name}"


def beyond_list(by):
    """Where the peak memory is bigger than the list's own bytes a word
    suggest, why, as the words of the summary and a sentence for the
    table; None where it is not.  by holds the rows by key."""
    peak, word = by["peak"], by["word"]
    (bare, _, text), (their_bare, _, their_text) = (peak.parts["yours"],
                                                    peak.parts["project"])
    floor = MEMORY_NOISE * peak.theirs

    def median(values):
        return shown(measure.Ratio(values).median, "KB")

    def beyond(a, b):
        return measure.Ratio([x - y for x, y in zip(a, b)]).q1 > floor
    if beyond(text, their_text):
        return ("its memory grows with the text",
                f"its memory grows with the text: checking the Bible adds "
                f"{median(text)} to its peak, {median(their_text)} to the "
                f"project's")
    if not (peak.ratio.q1 > 1 + MEMORY_NOISE >= word.ratio.q1):
        return None
    if beyond(bare, their_bare):
        return ("its memory before any list or text is bigger",
                f"the peak is bigger than the list's bytes a word suggest, "
                f"as its memory before any list or text is: {median(bare)} "
                f"with an empty list and an empty text, the project's "
                f"{median(their_bare)}")
    return ("its memory beside the list's is bigger",
            f"the peak is bigger than the list's bytes a word suggest: "
            f"beside the list's own memory it holds "
            f"{median([a + b for a, b in zip(bare, text)])}, the project's "
            f"{median([a + b for a, b in zip(their_bare, their_text)])}")


# The table's sections, each with the keys of the rows it holds, and its
# columns: of labels, whose width fits every label, of ratios and of
# figures.
SECTIONS = (("in the process, the large list and the Bible's words, each "
             "time less the clock's own cost", [k for k, _, _ in IN_PROCESS]),
            ("whole runs of speller, the large list",
             [k for k, _, _ in WHOLE]),
            ("untimed speller, the large list", [k for k, _, _ in MEMORY]),
            ("the machine's noise", ("aa",)))
LABEL = 20
RATIO = 17
FIGURE = 9


def table(rows_of, rounds):
    """The lines of each dictionary's timing, within the terminal's width
    (pylib/terminal.py)."""
    most = terminal.width()
    lines = []
    for stem, rs in rows_of.items():
        by = {r.key: r for r in rs}
        lines += terminal.wrapped("", f"{stem} against the project's "
                                  f"dictionary, {rounds} rounds that take "
                                  "turns", most)
        head = (f"  {'':<{LABEL}} {'ratio (quartiles)':<{RATIO}}"
                f"{'yours':>{FIGURE}} {'project':>{FIGURE}}")
        if len(head) <= most:
            lines.append(head)
        for title, keys in SECTIONS:
            lines += terminal.wrapped(" ", title, most)
            for key in keys:
                lines += row_lines(by[key], most)
            if "peak" in keys:
                why = beyond_list(by)
                if why:
                    lines += terminal.wrapped("    ", why[1], most)
    return lines


def row_lines(r, most):
    """A row of the table in columns, its words beside them or below, or
    where the columns do not fit within most, in words alone."""
    ratio = (f"{ratio_shown(r.ratio.median)} ({ratio_shown(r.ratio.q1)}-"
             f"{ratio_shown(r.ratio.q3)})")
    yours, theirs = shown(r.yours, r.unit), shown(r.theirs, r.unit)
    line = (f"  {r.label:<{LABEL}} {ratio:<{RATIO}}{yours:>{FIGURE}} "
            f"{theirs:>{FIGURE}}")
    if len(line) > most:
        return terminal.wrapped("  ", f"{r.label}: {ratio}, yours {yours}, "
                                f"the project's {theirs}"
                                + (f"; {r.words}" if r.words else ""), most)
    if not r.words:
        return [line]
    if len(line) + 2 + len(r.words) <= most:
        return [line + "  " + r.words]
    if len(r.words) <= most - 4:
        return [line, r.words.rjust(most)]
    return [line] + terminal.wrapped("    ", r.words, most)


def ratio_shown(x):
    """A ratio to three figures at most, or fewer below 10; one to a figure
    of zero, whose quartiles are no numbers, as infinite."""
    if not math.isfinite(x):
        return "inf"
    return f"{x:.{2 if x < 10 else 1 if x < 100 else 0}f}"


# The summary's figures, by key, with their words: the dictionary's own
# in the process first, then the whole runs.
HEADLINE = (("load", "load"), ("check_word", "check a word"),
            ("size", "size"), ("unload", "unload"),
            ("untimed", "the untimed run"), ("timed", "the timed run"))


def summary(rs):
    """The words on a dictionary's time and memory for its first line."""
    by = {r.key: r for r in rs}
    if not measure.in_band(by["aa"].ratio):
        return "time and memory below; the machine was too noisy for words"
    # The summary is a line or two: the noise is named in the table.
    parts = [f"{name}: " + by[key].words.replace(
        NO_DIFFERENCE, "no difference told apart") for key, name in HEADLINE]
    why = beyond_list(by)
    peak, word = by["peak"], by["word"]
    if why and peak.ratio.q1 > 1 + MEMORY_NOISE:
        parts.append(f"peak memory: {peak.words}, as {why[0]}")
    else:
        parts.append(f"bytes a word: {word.words}" +
                     (f", though {why[0]}" if why else ""))
    return "; ".join(parts)


# The picture's parts of a whole run, bottom up, each its key, its name in
# the legend, its name on a bar and its colour; and those of the peak.
SEGMENTS = (("load", "load", "load", "tab:blue"),
            ("check", "check", "check", "tab:orange"),
            ("size", "size", "size", "tab:green"),
            ("unload", "unload", "unload", "tab:red"),
            ("rest", "the rest of the run", "rest", "lightgrey"))
MEMORY_SEGMENTS = (("bare", "memory with no list and no text", "bare",
                    "darkgrey"),
                   ("own", "the list's own memory", "list", "tab:purple"),
                   ("text", "what checking the text adds", "text",
                    "tab:brown"))
# The parts that are what a whole leaves beside its measured parts.
DERIVED = ("rest", "text")
# A part narrower than this share of its panel's height has its ratio
# written above the bar rather than on the part.
ROOM = 0.06
CAPTION = ("Each dictionary against the project's, medians of rounds. The "
           "operations are op_times's, in the process; the rest of a run is "
           "what its own time leaves beside them: its start-up, the scanning "
           "of the text and the output, and in the timed run its reads of "
           "the clock around each call. A ratio is the dictionary's figure "
           "over the project's.")


def split(by, run, who):
    """The processor seconds of a whole run of who ("yours" or "project")
    by SEGMENTS: each operation as op_times timed it in the process, none
    of check on an empty text, and what is left of the run's own time."""
    def of(r):
        return r.yours if who == "yours" else r.theirs
    parts = {key: of(by[key]) for key in OPERATIONS}
    if run == "empty":
        parts["check"] = 0.0
    parts["rest"] = max(0.0, of(by[run]) - sum(parts.values()))
    return parts


def memory_split(by, who):
    """The kilobytes of the peak by MEMORY_SEGMENTS, medians of rounds, what
    checking the text adds being what the others leave of the peak."""
    bare, own, _ = (measure.Ratio(v).median for v in by["peak"].parts[who])
    whole = by["peak"].yours if who == "yours" else by["peak"].theirs
    return {"bare": bare, "own": own, "text": max(0.0, whole - bare - own)}


def draw(rows_of, path):
    """Where each dictionary's time goes beside the project's: each whole
    run a stacked bar of its operations and the rest, on a linear scale,
    its own and its parts' ratios written on it; and its peak memory so
    split."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    stems = list(rows_of)
    fig, axes = plt.subplots(len(stems), len(WHOLE) + 1,
                             figsize=(15, 0.9 + 5 * len(stems)),
                             squeeze=False)
    for panels, stem in zip(axes, stems):
        by = {r.key: r for r in rows_of[stem]}
        for ax, (run, _, label) in zip(panels, WHOLE):
            ratios = {key: by[key].ratio.median for key in OPERATIONS}
            parts = {who: split(by, run, who) for who in ("project", "yours")}
            ratios["rest"] = quotient(parts["yours"]["rest"],
                                      parts["project"]["rest"])
            stacked(ax, parts, ratios, SEGMENTS, "s", by[run].ratio.median,
                    stem)
            ax.set_title(f"{stem}: {label}", fontsize="medium")
            ax.set_ylabel("processor milliseconds")
        ax = panels[-1]
        parts = {who: memory_split(by, who) for who in ("project", "yours")}
        ratios = {key: quotient(parts["yours"][key], parts["project"][key])
                  for key in parts["yours"]}
        stacked(ax, parts, ratios, MEMORY_SEGMENTS, "KB",
                by["peak"].ratio.median, stem)
        ax.set_title(f"{stem}: peak memory, untimed, the Bible",
                     fontsize="medium")
        ax.set_ylabel("MB at the peak")
        why = beyond_list(by)
        if why:
            ax.set_xlabel(why[0], color="tab:brown", fontweight="bold")
    handles = [plt.Rectangle((0, 0), 1, 1, color=colour)
               for *_, colour in SEGMENTS + MEMORY_SEGMENTS]
    fig.legend(handles, [name for _, name, _, _ in SEGMENTS + MEMORY_SEGMENTS],
               loc="lower center", ncol=4, fontsize="small")
    fig.suptitle("\n".join(textwrap.wrap(CAPTION, 160)), fontsize="medium")
    fig.tight_layout(rect=(0, 0.55 / fig.get_figheight(), 1, 1))
    fig.savefig(path, dpi=100)
    plt.close(fig)


def stacked(ax, parts, ratios, segments, unit, whole, stem):
    """The project's bar and stem's, each stacked from parts[who], figures
    in unit ("s" or "KB"), in the order of segments; each part's ratio on
    stem's, or above it where the part is too thin, and each bar's total
    above it, stem's with its ratio."""
    scale = 1e3 if unit == "s" else 1 / 1024
    top = max(sum(p.values()) for p in parts.values()) * scale
    ax.set_ylim(0, top * 1.3 if top else 1)
    small = []
    for x, who in enumerate(("project", "yours")):
        bottom = 0.0
        for key, _, short, colour in segments:
            height = parts[who][key] * scale
            ax.bar(x, height, bottom=bottom, width=0.6, color=colour,
                   edgecolor="white", linewidth=0.5)
            roomy = height >= ROOM * top
            if key in DERIVED and not (roomy or parts["project"][key] *
                                       scale >= ROOM * top):
                # What is left of a whole beside its measured parts, thin in
                # both bars, is the difference of two noisy figures.
                text = None
            elif who == "project":
                text = short
            elif key in DERIVED and parts["project"][key] * scale < \
                    ROOM * top:
                # Beside a thin part, a ratio would be one to its noise.
                text = f"{short} {amount(parts[who][key], unit)}"
            elif math.isfinite(ratios[key]):
                text = f"{short} {ratio_shown(ratios[key])}x"
            else:
                text = f"{short}\nnone in the project's"
            if text and roomy:
                ax.text(x, bottom + height / 2, text, ha="center",
                        va="center", fontsize="small")
            elif text and who == "yours" and (height or
                                              parts["project"][key]):
                small.append(text)
            bottom += height
        total = amount(sum(parts[who].values()), unit)
        if who == "yours":
            total += f", {ratio_shown(whole)}x in all"
        ax.text(x, bottom + top * 0.02, "\n".join([total] + small),
                ha="center", va="bottom", fontsize="small",
                fontweight="bold" if who == "yours" else "normal")
    ax.set_xticks([0, 1], ["the project's", stem])
    ax.set_xlim(-0.6, 1.6)


def amount(value, unit):
    """A figure of the picture: seconds as the table shows them, kilobytes
    in the megabytes of its scale."""
    return shown(value, unit) if unit == "s" else f"{value / 1024:.1f} MB"
