"""The benchmark's report: its targets and verdicts, the rows of each
group from its measured rounds, the breakdown drawn, and the table with
its notes and stamp.  bench/run.py measures (bench/measure.py) and hands
the groups here.
"""

import statistics

# Imported here rather than where the picture is drawn, so that a machine
# without matplotlib learns it at once, not after the whole run.
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from measure import Ratio  # noqa: E402

PROJECTS = "the project's"


# Each target's comparison, which returns its text for the table and the
# verdict of a row against it, by the rules of MAINTAINING.md, The
# benchmark.
def at_most(limit):
    """A ratio at most limit."""
    def met(r):
        return "yes" if r.q3 <= limit else "no" if r.q1 > limit else "unclear"
    return f"<= {limit:.2f}", met


def below(limit):
    """A ratio below limit."""
    def met(r):
        return "yes" if r.q3 < limit else "no" if r.q1 >= limit else "unclear"
    return f"< {limit:.2f}", met


def within(low, high):
    """A ratio between low and high."""
    def met(r):
        if low <= r.q1 and r.q3 <= high:
            return "yes"
        return "no" if r.q3 < low or r.q1 > high else "unclear"
    return f"{low:.2f} to {high:.2f}", met


def steady(low, high, spread_low, spread_high):
    """For the A/A row: a median between low and high, and a spread
    inside spread_low to spread_high."""
    def met(r):
        return "yes" if (low <= r.median <= high and spread_low <= r.q1
                         and r.q3 <= spread_high) else "no"
    return (f"{low:.2f} to {high:.2f}, spread inside {spread_low:.2f} to "
            f"{spread_high:.2f}"), met


# Every target, by the key of its row.
TARGETS = {
    "timed/floor": at_most(1.25),
    "a/a": steady(0.98, 1.02, 0.95, 1.05),
    "untimed/aspell": at_most(0.60),
    "untimed/hunspell": below(1.00),
    "x4/x1 memory": within(0.99, 1.01),
    "stairgen/putchar": at_most(1.05),
}

# A row names its group, within whose rounds alone its ratio holds
# (MAINTAINING.md, The benchmark).
def row(group, what, figure, against="", ratio=None, key=None):
    cells = ("", "", "") if ratio is None else (
        f"{ratio.median:.2f}", f"{ratio.q1:.2f} to {ratio.q3:.2f}",
        str(len(ratio.values)))
    target, met = TARGETS[key] if key else ("", None)
    return (group, what, figure, against) + cells + (
        target, met(ratio) if met else "")


AA = "A/A: a copy of timed speller, the Bible"


def ruled(rows):
    """The rows with every verdict but the A/A row's withheld when that row
    missed its band, or when the run has none, since the noise that it
    measures then may outweigh any other row's margin; and what the run
    says of it, or None where the verdicts stand."""
    noise = next((r[-1] for r in rows if r[1] == AA), None)
    if noise == "yes" or not any(r[-2] and r[1] != AA for r in rows):
        return rows, None
    if noise:
        why, note = "A/A out of band", (
            "No verdicts: the A/A row missed its band, so this machine's "
            "noise may outweigh any margin; make the run again on a quiet "
            "machine.")
    else:
        why, note = "no A/A row", (
            "No verdicts: the breakdown group, which holds the A/A row, did "
            "not run, so nothing measured the machine's noise; add "
            "breakdown to --groups to have them.")
    return [r[:-1] + (f"no verdict: {why}",) if r[-2] and r[1] != AA else r
            for r in rows], note


def seconds(t):
    return f"{t:.3f} s" if abs(t) >= 0.1 else f"{t * 1e3:.1f} ms"


REST = "the rest, the parts slowing each other"
NEGATIVE_REST = ("below zero: the parts, each measured alone, add up to "
                 "more than the whole run")


def run_parts(name, checks, printing):
    """Each part of the run name, as a function of one round's times."""
    parts = {
        "start-up, load, size, unload": lambda t: t[f"{name}, empty text"],
        "scan": lambda t: t["scan"] - t["scan, empty text"],
    }
    if name == "timed":
        parts["samples, two a word"] = (
            lambda t: t["scan and samples"] - t["scan"])
    parts["checks"] = lambda t: checks
    parts["printing"] = lambda t: printing
    return parts


def breakdown(r, measured):
    """Where a Bible run spends its time, and how close speller comes to
    its floors.  Returns the rows and the parts of each run, for the
    figure."""
    checks = statistics.median(measured["checks"])
    printing = statistics.median(measured["printing"])
    parts = {name: run_parts(name, checks, printing)
             for name in ("timed", "untimed")}
    rows, drawn = [], {}
    for run_name, its_parts in parts.items():
        total = r.median(run_name)
        drawn[run_name] = {"whole run": total}
        for part, time_of in its_parts.items():
            share = r.per_round(lambda t: time_of(t) / t[run_name])
            drawn[run_name][part] = share.median * total
            rows.append(row(r.name,
                            f"{run_name} speller, the Bible: {part}",
                            seconds(share.median * total),
                            f"share of {seconds(total)}", share))
        rest = r.per_round(lambda t: 1 - sum(
            f(t) for f in its_parts.values()) / t[run_name])
        drawn[run_name][REST] = rest.median * total
        note = f" ({NEGATIVE_REST})" if rest.median < 0 else ""
        rows.append(row(r.name,
                        f"{run_name} speller, the Bible: {REST}{note}",
                        seconds(rest.median * total),
                        f"share of {seconds(total)}", rest))

    floors = [
        ("timed speller, the Bible", "timed",
         "floor: scan and two samples a word", "scan and samples",
         "timed/floor"),
        ("untimed speller, the Bible", "untimed", "floor: scan alone",
         "scan", None),
        ("speller, empty text: start-up, load, size, unload",
         "timed, empty text", "floor: the words read into one allocation "
         "each", "load", None),
    ]
    for what, name, floor, floor_name, key in floors:
        rows.append(row(r.name, what, seconds(r.median(name)),
                        f"{floor} {seconds(r.median(floor_name))}",
                        r.ratio(name, floor_name), key))
    rows.append(row(r.name, AA, seconds(r.median("a copy of timed")),
                    f"timed speller {seconds(r.median('timed'))}",
                    r.ratio("a copy of timed", "timed"), "a/a"))
    # The pairs are the repetitions of the same index, which the in-process
    # benchmark ran in an order of its own, shuffled.
    unread = measured["printing_flag_unread"]
    rows.append(row(
        "breakdown", "printing, the Bible, in process: the output's error "
        "flag read after each word", seconds(printing),
        f"without the read {seconds(statistics.median(unread))}",
        Ratio([p / u for p, u in zip(measured["printing"], unread)])))
    return rows, drawn


def peers(g):
    """Untimed speller against aspell and hunspell, of those groups that
    ran, time and peak memory, and the timed one beside hunspell.  Also
    returns each peer's time for one Bible, for the figure."""
    rows, totals = [], {}
    for name, peer, text, key, copies in (
            ("aspell", "aspell list", "the Bible x4", "untimed/aspell", 4),
            ("hunspell", "hunspell -l", "the Bible", "untimed/hunspell", 1)):
        if name not in g:
            continue
        r = g[name]
        totals[peer] = r.median(peer) / copies
        for ours in ("untimed speller", "timed speller"):
            if ours not in r.times:
                continue
            rows.append(row(
                r.name, f"{ours} against {peer}, {text}: time",
                seconds(r.median(ours)), f"{peer} {seconds(r.median(peer))}",
                r.ratio(ours, peer), key if ours == "untimed speller" else None))
        rows.append(row(
            r.name, f"untimed speller against {peer}, {text}: peak memory",
            f"{statistics.median(r.peaks['untimed speller']):.0f} KB",
            f"{peer} {statistics.median(r.peaks[peer]):.0f} KB",
            r.peak_ratio("untimed speller", peer)))
    return rows, totals


def dictionaries(r, stems):
    """speller built against each dictionary of one's own, both kinds and
    an empty text, against the project's."""
    rows = []
    for stem in stems:
        for kind, text in (("timed", "the Bible"), ("untimed", "the Bible"),
                           ("empty text", "an empty text")):
            ours = f"{stem}, {kind}"
            what = (f"speller_{stem}, {text}: start-up, load, size, unload"
                    if kind == "empty text" else
                    f"speller_{stem}, {kind}, {text}")
            rows.append(row(r.name, what, seconds(r.median(ours)),
                            f"{PROJECTS} {seconds(r.median(kind))}",
                            r.ratio(ours, kind)))
    return rows


def memory(r, stems, words):
    """The memory rows of each dictionary, which MAINTAINING.md, The
    benchmark, defines, from the memory group's peaks; one of one's own
    also against the project's, round by round."""
    def figures(label):
        large = r.peaks[f"{label}, large list"]
        empty = r.peaks[f"{label}, empty list"]
        own = [a - b for a, b in zip(large, empty)]
        return {"peak memory": (large, "KB"),
                "the list's own memory": (own, "KB"),
                "bytes a word": ([k * 1024 / words[label] for k in own],
                                 "bytes")}

    def shown(values, unit):
        spread = Ratio(values)
        digits = 1 if unit == "bytes" else 0
        return (f"{spread.median:.{digits}f} {unit} ({spread.q1:.{digits}f} "
                f"to {spread.q3:.{digits}f}, {len(values)} rounds)")

    rows = []
    ours = figures(PROJECTS)
    for label in [PROJECTS] + stems:
        name = "speller" if label == PROJECTS else f"speller_{label}"
        for figure, (values, unit) in figures(label).items():
            what = (f"untimed {name}, the Bible with the large list "
                    f"({words[label]} words): {figure}")
            if label == PROJECTS:
                rows.append(row(r.name, what, shown(values, unit)))
                continue
            theirs = ours[figure][0]
            rows.append(row(r.name, what, shown(values, unit),
                            f"{PROJECTS} {shown(theirs, unit)}",
                            Ratio([a / b for a, b in zip(values, theirs)])))
    return rows


def scaling(r):
    """Time per copy and peak memory of the untimed speller, the Bible once
    and four times: the timed one adds two samples a word, which grow with
    the words as the checks do, at several times the cost.  A copy's time
    leaves out what a run on an empty text costs, which no copy adds."""
    q = r.per_round(lambda t: (t["x4"] - t["empty"]) / 4 /
                    (t["x1"] - t["empty"]))
    x1 = r.median("x1") - r.median("empty")
    x4 = (r.median("x4") - r.median("empty")) / 4
    return [
        row(r.name, "untimed speller, the Bible x4: time per copy, beyond "
            "an empty text", seconds(x4), f"x1 {seconds(x1)}", q),
        row(r.name, "untimed speller, the Bible x4: peak memory",
            f"{statistics.median(r.peaks['x4']):.0f} KB",
            f"x1 {statistics.median(r.peaks['x1']):.0f} KB",
            r.peak_ratio("x4", "x1"), "x4/x1 memory"),
    ]


def stairs(r, height):
    """stairgen of the height against the floors of one call per byte, and
    of a row."""
    rows = []
    for floor in ("putchar, locking left to the caller",
                  "putchar, locked once", "putchar_unlocked",
                  "fwrite, a row a call"):
        rows.append(row(r.name, f"stairgen, height {height}",
                        seconds(r.median("stairgen")),
                        f"floor: {floor} {seconds(r.median(floor))}",
                        r.ratio("stairgen", floor),
                        "stairgen/putchar" if floor ==
                        "putchar, locking left to the caller" else None))
    return rows


def draw(drawn, totals, path):
    """One stacked bar per run of speller, the figures of the table's rows
    from the bottom up, a rest below zero drawn below the axis, and a mark
    at the whole run; the peers' whole runs beside them.  A bar far taller
    than the others is cut, its figure written on it."""
    labels = [f"{n} speller" for n in drawn] + list(totals)
    parts = []
    for run_parts in drawn.values():
        parts += [p for p in run_parts if p not in parts and p != "whole run"]
    fig, ax = plt.subplots(figsize=(11, 4.5))
    bottoms = [0.0] * len(labels)
    lowest = 0.0
    for part in parts:
        heights = [drawn[n].get(part, 0.0) for n in drawn] + [0.0] * len(totals)
        if part == REST and any(h < 0 for h in heights):
            below_axis = [min(h, 0.0) for h in heights]
            ax.bar(labels, below_axis, color="white", edgecolor="black",
                   hatch="//", label=f"the rest, {NEGATIVE_REST}")
            lowest = min(below_axis)
            heights = [max(h, 0.0) for h in heights]
            if not any(heights):
                continue
        ax.bar(labels, heights, bottom=bottoms,
               label=REST if part == REST else part)
        bottoms = [b + h for b, h in zip(bottoms, heights)]
    peer_heights = [0.0] * len(drawn) + list(totals.values())
    ax.bar(labels, peer_heights, color="grey", label="peer, whole run")
    wholes = [d["whole run"] for d in drawn.values()]
    ax.scatter(labels[:len(drawn)], wholes, marker="_", s=2000, color="black",
               zorder=3, label="whole run")
    heights = [max(b + p, w) for b, p, w in
               zip(bottoms, peer_heights, wholes + list(totals.values()))]
    second, tallest = sorted(heights)[-2:]
    top = 1.25 * second if tallest > 2 * second else 1.05 * tallest
    ax.set_ylim(1.2 * lowest, top)
    ax.axhline(0, color="black", linewidth=0.8)
    for x, height in enumerate(heights):
        if height > top:
            ax.text(x, 0.95 * top, f"{height:.2f} s", ha="center",
                    va="top", color="white", fontweight="bold")
    ax.set_ylabel("processor seconds, the King James Bible")
    ax.set_title("Where a run spends its time")
    ax.legend(fontsize="x-small", loc="upper left", bbox_to_anchor=(1, 1),
              markerscale=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def table(rows, withheld, stamp):
    """The Markdown table of the rows, with its notes and the stamp."""
    head = ("group", "what", "figure", "against", "ratio", "spread (IQR)",
            "rounds", "target", "met")
    lines = ["| " + " | ".join(head) + " |",
             "|" + "|".join(" --- " for _ in head) + "|"]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    notes = ["Each group measures its own figures, in rounds interleaved "
             "with those it compares them with, so one program timed in two "
             "groups reads a figure in each; a ratio holds within its group."]
    if withheld:
        notes.append(withheld)
    return "\n\n".join(["\n".join(lines)] + notes + [stamp]) + "\n"


def missed(rows):
    """The rows whose verdict is "no", the A/A row's aside, which withholds
    the others' instead."""
    return [f"{r[1]}: {r[2]}, ratio {r[4]} against {r[7]}" for r in rows
            if r[-1] == "no" and r[1] != AA]
