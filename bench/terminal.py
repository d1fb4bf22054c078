"""The width of the lines that the benchmark and the judge print, and the
wrapping of a text to it at words."""

import shutil
import textwrap

# The widest line either prints, on a terminal however wide.
WIDTH = 100


def width():
    """WIDTH, or the terminal's width when that is narrower: COLUMNS where
    it is set, else the terminal's own."""
    return max(20, min(WIDTH, shutil.get_terminal_size((WIDTH, 24)).columns))


def wrapped(head, text, most=None):
    """text as lines of at most most columns (width()), the first led by
    head and the rest indented as far, broken at spaces alone."""
    most = most or width()
    return textwrap.wrap(text, most, initial_indent=head,
                         subsequent_indent=" " * len(head),
                         break_on_hyphens=False,
                         break_long_words=True) or [head.rstrip()]
