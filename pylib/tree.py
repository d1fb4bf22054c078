"""Where the clone's own files are that the benchmark and the judge both
read: its root, the shipped word lists and the sample texts; and a path
as they show it."""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LARGE = os.path.join(ROOT, "dictionaries", "large")
SMALL = os.path.join(ROOT, "dictionaries", "small")
BIBLE = os.path.join(ROOT, "texts", "kjv.txt")
SHORT = os.path.join(ROOT, "texts", "short.txt")


def shown(path):
    """path from the working folder when it lies below it, else whole."""
    relative = os.path.relpath(path)
    return (os.path.abspath(path) if relative.split(os.sep)[0] == os.pardir
            else relative)
