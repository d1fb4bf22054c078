"""Where the judge's files are: the project's lists and texts
(pylib/tree.py), and its own folder, build-judge/, with its builds,
copies, cases and kept runs."""

import os

from pylib.tree import BIBLE, LARGE, ROOT, SHORT, SMALL, shown

__all__ = ["BIBLE", "BUILDS", "CASES", "HOME", "LARGE", "PROJECT_RUNS",
           "ROOT", "SHORT", "SMALL", "WORK", "rel"]

HOME = os.path.join(ROOT, "build-judge")
# The presets built, each with its name in the report.
BUILDS = (("default", "plain"), ("sanitize", "ASan and UBSan"))
# The project's outcomes on the judge's fixed works, kept from run to run.
PROJECT_RUNS = os.path.join(HOME, "project-runs")
# The lists and texts of its works beyond the shipped ones (judge/works.py).
WORK = os.path.join(HOME, "work")
CASES = os.path.join(HOME, "cases")


rel = shown
