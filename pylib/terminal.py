"""The width of the lines that the benchmark and the judge print, the
wrapping of a text to it at words, its printing so wrapped, and a table of
plain columns that fits it."""

import shutil
import sys
import textwrap

# The widest line either prints, on a terminal however wide.
WIDTH = 100
# The spaces between two columns of a table, and the indent of a cell's
# lines after its first, which tells them from the next row's.
GAP = 2
HANG = 2


def width():
    """WIDTH, or the terminal's width when that is narrower: COLUMNS where
    it is set, else the terminal's own."""
    return max(20, min(WIDTH, shutil.get_terminal_size((WIDTH, 24)).columns))


def wrapped(head, text, most=None):
    """text as lines of at most most columns (width()), the first led by
    head and the rest indented as far, broken at spaces, and a word longer
    than a line cut where the line ends."""
    most = most or width()
    return textwrap.wrap(text, most, initial_indent=head,
                         subsequent_indent=" " * len(head),
                         break_on_hyphens=False,
                         break_long_words=True) or [head.rstrip()]


def say(text, file=None, head=""):
    """Prints text at once to file (standard error), each of its lines
    wrapped to width(), the first led by head and the rest indented as
    far."""
    for i, line in enumerate(text.split("\n")):
        print("\n".join(wrapped(head if i == 0 else " " * len(head), line)),
              file=file or sys.stderr, flush=True)


def table(head, rows, right=(), most=None, least=1):
    """The lines of a table, head over rows, its columns GAP apart and at
    most most columns wide in all (width()).  While the table is wider, its
    widest column narrows, down to its longest word, and its cells wrap at
    words, their later lines indented by HANG more than the first; a cell's
    leading spaces indent all its lines.  Where the columns cannot all keep
    their longest words, or the first would be narrower than least, each
    row is instead its first cell, with the others on lines under it, each
    after its head.  A no-break space (BOUND) binds the words on either
    side: it prints as a space, but no line breaks there.  A column whose
    index is in right is aligned to the right.  A row that is a string is a
    line of its own, wrapped to the whole width and indented as far as it
    is."""
    most = most or width()
    cells = [head] + [r for r in rows if not isinstance(r, str)]
    widths = [max(len(r[i]) for r in cells) for i in range(len(head))]
    floor = [min(w, max((indent(r[i]) + len(word) + HANG for r in cells
                         for word in r[i].split(" ")), default=0))
             for i, w in enumerate(widths)]
    room = most - GAP * (len(head) - 1)
    while sum(widths) > room:
        narrower = [i for i, w in enumerate(widths) if w > floor[i]]
        if not narrower:
            break
        widths[max(narrower, key=lambda i: widths[i])] -= 1
    stacked = sum(widths) > room or widths[0] < least

    def cell_lines(cell, w):
        hang = " " * (indent(cell) + HANG)
        return textwrap.wrap(cell.lstrip(" "), w, initial_indent=hang[:-HANG],
                             subsequent_indent=hang,
                             break_on_hyphens=False) or [""]

    def lines(row):
        if isinstance(row, str):
            text = row.lstrip(" ")
            return wrapped(row[:len(row) - len(text)], text, most)
        if stacked:
            rest = "; ".join(f"{h} {c}" for h, c in zip(head[1:], row[1:])
                             if c)
            return cell_lines(row[0], most) + (wrapped(
                " " * (indent(row[0]) + 2 * HANG), rest, most) if rest else [])
        parts = [cell_lines(c, w) for c, w in zip(row, widths)]
        out = []
        for k in range(max(len(p) for p in parts)):
            out.append((" " * GAP).join(
                (p[k] if k < len(p) else "").rjust(w) if i in right else
                (p[k] if k < len(p) else "").ljust(w)
                for i, (p, w) in enumerate(zip(parts, widths))).rstrip())
        return out

    return [line.replace(BOUND, " ") for row in
            ([] if stacked else [head]) + list(rows) for line in lines(row)]


BOUND = "\N{NO-BREAK SPACE}"


def indent(text):
    return len(text) - len(text.lstrip(" "))
