"""The benchmark's report: its targets and verdicts, the rows of each
group from its measured rounds, the breakdown drawn, and the table with
its notes and stamp, in Markdown for the results file and in plain columns
for the terminal.  bench/run.py measures (pylib/measure.py) and hands the
groups here.
"""

import collections
import dataclasses
import re
import statistics

from pylib import measure, terminal
from pylib.measure import AA_MEDIAN, AA_SPREAD, Ratio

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


def steady():
    """For the A/A row: in band, as measure.in_band says."""
    def met(r):
        return "yes" if measure.in_band(r) else "no"
    (low, high), (spread_low, spread_high) = AA_MEDIAN, AA_SPREAD
    return (f"{low:.2f} to {high:.2f}, spread inside {spread_low:.2f} to "
            f"{spread_high:.2f}"), met


# Every target, by the key of its row.
TARGETS = {
    "timed/floor": at_most(1.25),
    "a/a": steady(),
    "untimed/aspell": at_most(0.60),
    "untimed/hunspell": below(1.00),
    "x4/x1 memory": within(0.99, 1.01),
    "stairgen/putchar": at_most(1.05),
}


@dataclasses.dataclass(frozen=True)
class Row:
    """A row of the table, its cells as they are shown: its group, within
    whose rounds alone its ratio holds (MAINTAINING.md, The benchmark), what
    it measures, its figure and what that is set against, their ratio over
    the rounds with its spread, and its target with the verdict against it,
    or why the verdict is withheld.  A part of a run within the noise
    (noise) shows no figure."""
    group: str
    what: str
    figure: str = ""
    against: str = ""
    ratio: str = ""
    spread: str = ""
    rounds: str = ""
    target: str = ""
    met: str = ""
    withheld: str = ""
    noise: bool = False


def row(group, what, figure, against="", ratio=None, key=None):
    cells = {} if ratio is None else {
        "ratio": f"{ratio.median:.2f}",
        "spread": f"{ratio.q1:.2f} to {ratio.q3:.2f}",
        "rounds": str(len(ratio.values))}
    target, met = TARGETS[key] if key else ("", None)
    return Row(group, what, figure, against, target=target,
               met=met(ratio) if met else "", **cells)


AA = "A/A: a copy of timed speller, the Bible"
QUICK = ("A quick pass judges nothing: its rounds are too few for its "
         "figures to mean anything, so no row says whether it meets its "
         "target.")


def ruled(rows, quick=False):
    """The rows with every verdict but the A/A row's withheld when that row
    missed its band, or when the run has none, since the noise that it
    measures then may outweigh any other row's margin, and with none at
    all after a quick pass; and what the run says of it, or None where the
    verdicts stand."""
    if quick:
        return [dataclasses.replace(r, met="") for r in rows], QUICK
    noise = next((r.met for r in rows if r.what == AA), None)
    if noise == "yes" or not any(r.target and r.what != AA for r in rows):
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
    return [dataclasses.replace(r, withheld=why)
            if r.target and r.what != AA else r for r in rows], note


def seconds(t):
    return f"{t:.3f} s" if abs(t) >= 0.1 else f"{t * 1e3:.1f} ms"


REST = "the rest, the parts slowing each other"
NOISE = "within the noise"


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


def part_rows(group, run_name, total, shares):
    """The rows of the parts of a run, from each part's share over the
    rounds, and what the figure draws of them: a part whose spread reaches
    below zero is within the noise, and says so rather than show a figure
    that no round can tell from nothing (None where it is drawn)."""
    rows, drawn = [], {"whole run": total}
    for part, share in shares.items():
        what = f"{run_name} speller, the Bible: {part}"
        if share.q1 < 0:
            drawn[part] = None
            rows.append(Row(group, f"{what}: {NOISE}",
                            rounds=str(len(share.values)), noise=True))
            continue
        drawn[part] = share.median * total
        rows.append(row(group, what, seconds(share.median * total),
                        f"share of {seconds(total)}", share))
    return rows, drawn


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
        shares = {part: r.per_round(lambda t: time_of(t) / t[run_name])
                  for part, time_of in its_parts.items()}
        shares[REST] = r.per_round(lambda t: 1 - sum(
            f(t) for f in its_parts.values()) / t[run_name])
        its_rows, drawn[run_name] = part_rows(r.name, run_name,
                                              r.median(run_name), shares)
        rows += its_rows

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


# The Bible this many times over is the text of the "x4" runs, which
# bench/run.py makes.
COPIES = 4


def peers(g):
    """Untimed speller against aspell and hunspell, of those groups that
    ran, time and peak memory, and the timed one beside hunspell.  Also
    returns each peer's time for one Bible, for the figure."""
    rows, totals = [], {}
    for name, peer, text, key, copies in (
            ("aspell", "aspell list", f"the Bible x{COPIES}", "untimed/aspell",
             COPIES),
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
        """The median of values with its unit, and their spread."""
        spread = Ratio(values)
        digits = 1 if unit == "bytes" else 0
        return (f"{spread.median:.{digits}f} {unit}",
                f"{spread.q1:.{digits}f} to {spread.q3:.{digits}f}")

    rows = []
    ours = figures(PROJECTS)
    for label in [PROJECTS] + stems:
        name = "speller" if label == PROJECTS else f"speller_{label}"
        for figure, (values, unit) in figures(label).items():
            what = (f"untimed {name}, the Bible with the large list "
                    f"({words[label]} words): {figure}")
            median, spread = shown(values, unit)
            if label == PROJECTS:
                rows.append(Row(r.name, what, median, spread=spread,
                                rounds=str(len(values))))
                continue
            theirs = ours[figure][0]
            rows.append(row(r.name, what, f"{median} ({spread})",
                            "{} {} ({})".format(PROJECTS,
                                                *shown(theirs, unit)),
                            Ratio([a / b for a, b in zip(values, theirs)])))
    return rows


def scaling(r):
    """Time per copy and peak memory of the untimed speller, the Bible once
    and COPIES times: the timed one adds two samples a word, which grow with
    the words as the checks do, at several times the cost.  A copy's time
    leaves out what a run on an empty text costs, which no copy adds."""
    q = r.per_round(lambda t: (t["x4"] - t["empty"]) / COPIES /
                    (t["x1"] - t["empty"]))
    x1 = r.median("x1") - r.median("empty")
    x4 = (r.median("x4") - r.median("empty")) / COPIES
    return [
        row(r.name, f"untimed speller, the Bible x{COPIES}: time per copy, "
            "beyond an empty text", seconds(x4), f"x1 {seconds(x1)}", q),
        row(r.name, f"untimed speller, the Bible x{COPIES}: peak memory",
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
    from the bottom up, and a mark at the whole run; the peers' whole runs
    beside them.  A part within the noise (None) is not drawn, and its
    label says so.  A bar far taller than the others is cut, its figure
    written on it."""
    # Here rather than at the top, so that the report's tables and
    # bench/run.py --help need no matplotlib.
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    labels = [f"{n} speller" for n in drawn] + list(totals)
    parts = []
    for run_parts in drawn.values():
        parts += [p for p in run_parts if p not in parts and p != "whole run"]
    fig, ax = plt.subplots(figsize=(11, 4.5))
    bottoms = [0.0] * len(labels)
    for part in parts:
        figures = [drawn[n][part] for n in drawn if part in drawn[n]]
        heights = [drawn[n].get(part) or 0.0 for n in drawn] + \
            [0.0] * len(totals)
        label = part
        if None in figures:
            label += (f": {NOISE}, not drawn" if set(figures) == {None} else
                      f" (not drawn where {NOISE})")
        ax.bar(labels, heights, bottom=bottoms, label=label,
               **({"color": "none"} if not any(heights) else {}))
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
    ax.set_ylim(0, top)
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


ALONE = ("Each group measures its own figures, in rounds interleaved with "
         "those it compares them with, so one program timed in two groups "
         "reads a figure in each; a ratio holds within its group.")
NOISY = (f"A part {NOISE} is one whose share of its run reaches below zero "
         "over the rounds: the other parts, each measured alone, add up to "
         "about the whole run or more, so what is left of it is too small "
         "to tell from nothing.")


def notes(rows, said):
    """The notes under the table: what every run says, what it said of its
    verdicts (said, or None), and what a part within the noise means where
    there is one."""
    return [ALONE] + ([said] if said else []) + (
        [NOISY] if any(r.noise for r in rows) else [])


def verdict(r):
    return f"no verdict: {r.withheld}" if r.withheld else r.met


def markdown(rows, notes, stamp):
    """The Markdown table of the rows, with its notes and the stamp, for the
    results file; a column that no row fills is left out."""
    head = ("group", "what", "figure", "against", "ratio", "spread (IQR)",
            "rounds", "target", "met")
    cells = [(r.group, r.what, r.figure, r.against, r.ratio, r.spread,
              r.rounds, r.target, verdict(r)) for r in rows]
    kept = [i for i in range(len(head)) if any(c[i] for c in cells)]
    lines = ["| " + " | ".join(head[i] for i in kept) + " |",
             "|" + "|".join(" --- " for _ in kept) + "|"]
    lines += ["| " + " | ".join(c[i] for i in kept) + " |" for c in cells]
    return "\n\n".join(["\n".join(lines)] + notes + [stamp]) + "\n"


# How a verdict reads on the line under its row in the terminal.
SAID = {"yes": "met", "no": "missed", "unclear": "unclear"}


def bound(text):
    """text with each figure bound to its unit, and each spread's ends to
    each other, for the terminal, so that no line breaks between them."""
    return re.sub(r"(\d) (s|ms|KB|bytes|to \d)\b",
                  lambda m: m[0].replace(" ", terminal.BOUND), text)


def plain(rows, notes, stamp, most=None):
    """The lines of the table for the terminal, at most most columns wide
    (terminal.width()): plain columns under a heading for each group, which
    says its rounds (a row of another count says its own), the words before
    a colon that rows next to each other begin with said once above them,
    each target on a line under its row, and a column that no row fills
    left out; then the notes and the stamp."""
    most = most or terminal.width()
    head = ("what", "figure", "against", "ratio", "spread (IQR)")
    kept = [0] + [i for i, f in enumerate(("figure", "against", "ratio",
                                           "spread"), 1)
                  if any(getattr(r, f) for r in rows)]
    body = []
    for group in dict.fromkeys(r.group for r in rows):
        mine = [r for r in rows if r.group == group]
        counts = collections.Counter(r.rounds for r in mine if r.rounds)
        usual = counts.most_common(1)[0][0] if counts else ""
        body += ["", f"{group}, {usual} rounds" if usual else group]
        for k, r in enumerate(mine):
            what = r.what if r.rounds in ("", usual) else \
                f"{r.what} ({r.rounds} rounds)"
            lead, colon, rest = what.partition(": ")
            after = [j for j in (k - 1, k + 1) if 0 <= j < len(mine) and
                     mine[j].what.startswith(lead + colon)]
            shared = bool(colon and after)
            if shared and after[0] > k:
                body.append(f"{lead}:")
            cells = (f"  {rest}" if shared else what, r.figure, r.against,
                     r.ratio, r.spread)
            body.append(tuple(bound(cells[i]) for i in kept))
            if r.target:
                said = (f": no verdict, {r.withheld}" if r.withheld else
                        f": {SAID[r.met]}" if r.met else "")
                body.append(" " * (4 if shared else 2) +
                            f"target {r.target}{said}")
    right = [kept.index(i) for i in (1, 3) if i in kept]
    lines = terminal.table(tuple(head[i] for i in kept), body, right,
                           most, least=20)
    for text in notes + [stamp]:
        lines += [""] + terminal.wrapped("", text, most)
    return lines


def missed(rows):
    """The rows whose verdict is "no", the A/A row's aside, which withholds
    the others' instead."""
    return [f"{r.what}: {r.figure}, ratio {r.ratio} against {r.target}"
            for r in rows if r.met == "no" and not r.withheld and r.what != AA]
