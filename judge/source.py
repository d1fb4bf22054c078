"""A dictionary judged: the source as given and its copy in the judge's
folder, the stem that names its programs and tests, and its verdicts, a
row for each rule broken, each row's case, place and witnesses."""

import os
import re
import unicodedata

import reports
from paths import HOME
from rules import CONSEQUENCES, RULES, STRENGTH


def stem_of(path):
    """The name of a source's programs and tests: its file's name before
    the extension, its accents dropped, any other character beyond ASCII
    dropped, and any other than a letter, a digit or an underscore made an
    underscore: a name that the build takes (speller/CMakeLists.txt
    refuses any other)."""
    name = os.path.splitext(os.path.basename(path))[0]
    ascii_name = unicodedata.normalize("NFKD", name).encode(
        "ascii", "ignore").decode()
    return re.sub(r"[^A-Za-z0-9_]", "_", ascii_name) or "source"


def stems_of(paths):
    """The stem of each path, a number added to one that an earlier path
    took, as the build numbers one that its own targets take."""
    stems = []
    for path in paths:
        stem, n = stem_of(path), 1
        while stem in stems:
            n += 1
            stem = f"{stem_of(path)}_{n}"
        stems.append(stem)
    return stems


class Source:
    """A dictionary judged: its path as given, its copy, its verdicts."""

    def __init__(self, given, stem, cap):
        self.given, self.stem = given, stem
        self.copy = os.path.join(HOME, "sources",
                                 stem + os.path.splitext(given)[1])
        # The folder of its own headers, which the build adds to its
        # copy's include path, through a link of a plain name where the
        # folder's holds a ";", which CMake would take for two: the link
        # and the folder it names, which judging.copy_sources links.
        self.own_headers = os.path.dirname(os.path.abspath(given))
        self.headers = self.own_headers
        if ";" in self.own_headers:
            self.headers = os.path.join(HOME, "sources", stem + ".headers")
        self.broken = {}  # rule: {"case", "place", "exact", "seen_by"}
        self.log = []  # (title, text) for the Markdown report
        self.built = True
        # "timeout" for a call that hung, "leaves" for a process, a thread
        # or a file left behind, else "": the suite, which would repeat
        # that run thousands of times, is not run.
        self.stopped = ""
        self.printed = set()  # lines it wrote of its own, to know them again
        # Whether its own runs had broken a rule, so that the suite's
        # results were not counted.
        self.set_aside = False
        self.suite_stopped = False  # whether its tests were stopped
        self.notes = []  # what the judge could not try, and why
        self.pace = None  # its measured pace (works.Pace)
        # The most seconds that one of its own runs may take, whatever its
        # pace, but for its guarded runs' calls (plan.CAP_SCALE): a run that
        # its pace foretold wrongly is stopped there, and a hang told from
        # it by its guarded run.
        self.cap = cap

    def breaks(self, rule, case, seen_by, report="", small=False,
               operation=None):
        """Notes the rule broken; a small case, one that a few lines of
        list and text show, stands in for a larger one seen before.  The
        place is the line of the source that the report names, or else
        the definition of the operation given, or of the one that the rule
        or the report names."""
        place = self.place(report)
        if rule == "unload":
            # A leak's report names where the memory was taken; the fault
            # is unload's, which let it go unreleased.
            defined = self.defined("unload")
            taken = f", the memory taken at {place}" if place else ""
            place = f"{defined} (unload){taken}" if defined else place
        elif not place:
            operation = operation or RULES[rule].operation or \
                reports.operation_named(report)
            defined = operation and self.defined(operation)
            place = f"{defined} ({operation})" if defined else ""
        exact = bool(self.place(report))
        entry = self.broken.setdefault(
            rule, {"case": case, "place": place, "seen_by": [],
                   "exact": exact})
        if small and not entry.get("small"):
            entry["case"], entry["small"] = case, True
        # A line that a report names goes over a definition.
        if not entry["place"] or exact and not entry["exact"]:
            entry["place"], entry["exact"] = place, exact
        if seen_by not in entry["seen_by"]:
            entry["seen_by"].append(seen_by)

    def defined(self, function):
        """The lines where this source defines function, "FILE:FIRST-LAST",
        or ""."""
        with open(self.copy, errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            if not re.match(rf"\s*(?!return\b)(\w+\s+)*{function}\s*"
                            rf"\([^;{{]*(\{{.*)?$", line):
                continue
            depth, opened = 0, False
            for last in range(number - 1, len(lines)):
                code = re.sub(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*',
                              "", lines[last])
                depth += code.count("{") - code.count("}")
                opened = opened or "{" in code
                if opened and depth <= 0:
                    return f"{self.given}:{number}-{last + 1}"
            return f"{self.given}:{number}"
        return ""

    def place(self, report):
        """The first line of this source that a report names."""
        name = re.escape(os.path.basename(self.copy))
        m = re.search(rf"{name}:(\d+)", report)
        return f"{self.given}:{m.group(1)}" if m else ""

    def important(self, report):
        """The lines of report worth its row (reports.important)."""
        return reports.important(report, self.copy, self.given)

    def reported_rule(self, report):
        """The rule that report tells of, what this source printed before
        known again (reports.reported_rule)."""
        return reports.reported_rule(report, self.printed)

    def fold(self):
        """Takes each row that may be a consequence of a stronger one into
        that row: one fault, one row, under the rule of its strongest
        evidence."""
        order = sorted(self.broken, key=STRENGTH.index)
        for rule in reversed(order):
            cause = next((r for r in order if r in CONSEQUENCES.get(rule, ())
                          and r in self.broken), None)
            if cause is None:
                continue
            folded = self.broken.pop(rule)
            seen = self.broken[cause]["seen_by"]
            seen += [f"{by}, as {rule}" for by in folded["seen_by"]
                     if f"{by}, as {rule}" not in seen]
        self.broken = {r: self.broken[r] for r in order if r in self.broken}
