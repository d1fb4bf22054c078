"""Where the clone's own files are that the benchmark and the judge both
read: its root, the shipped word lists and the sample texts."""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LARGE = os.path.join(ROOT, "dictionaries", "large")
SMALL = os.path.join(ROOT, "dictionaries", "small")
BIBLE = os.path.join(ROOT, "texts", "kjv.txt")
SHORT = os.path.join(ROOT, "texts", "short.txt")
