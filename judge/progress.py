"""What the judge says as it goes, on standard error, fitted to the
terminal's width: its steps with the seconds they began at, and for a long
step how far its parts have come and about how long is left."""

import sys
import threading
import time

from pylib import terminal

# Seconds between two lines of a long step's progress.
TICK = 5


class Progress:
    """Says, at most every TICK seconds, how far the parts of a long step
    have come and about how long is left: the longest of what each part's
    pace so far foretells, and of the least seconds the step lasts.  A
    part's units are items, or the seconds that each item is foreseen to
    take, where those are known.  An estimate never grows while work ends,
    but for a line that says that the work is slower than foreseen."""

    def __init__(self, least=0.0):
        self.began = self.said = time.monotonic()
        self.least = least
        self.parts = {}  # name: [total, done, whether counted in items]
        # name: what the part's items under way have done, in its units
        self.under_way = {}
        self.left = None  # the estimate last said
        self.lock = threading.Lock()

    def part(self, name, total, items=True, under_way=None):
        """A part of total units; under_way, where given, says how many
        units its items under way have done."""
        self.parts[name] = [total, 0.0, items]
        if under_way:
            self.under_way[name] = under_way

    def tick(self, name, amount=1.0):
        """amount more of the part done."""
        with self.lock:
            self.parts[name][1] += amount
            self.say()

    def count(self, name, done, total):
        """done of total items of the part, as the work counts them."""
        with self.lock:
            self.parts[name] = [total, done, True]
            self.say()

    def say(self):
        now = time.monotonic()
        if now - self.said < TICK:
            return
        ran = now - self.began
        shown, lefts = [], [self.least - ran]
        for name, (total, done, items) in self.parts.items():
            if done >= total:
                continue
            if name in self.under_way:
                done = min(total, done + self.under_way[name]())
            shown.append(f"{name} {done:.0f} of {total:.0f}" if items
                         else f"{name} {int(100 * done / total)}%")
            lefts.append(ran / done * (total - done) if done else 0)
        if not shown:
            return
        raw = max(lefts)
        words = "; ".join(shown)
        if self.left is not None:
            allowed = self.left - (now - self.said)
            if raw > allowed + max(TICK, allowed / 4):
                words += ", slower than foreseen"
            else:
                raw = max(1.0, min(raw, allowed))
        self.said, self.left = now, raw
        say(f"         {words}: about {raw:.0f} s left")


def step(start, what):
    say("\n".join(terminal.wrapped(
        f"[{time.monotonic() - start:4.0f} s] ", what)))


def say(text):
    print(fitted(text), file=sys.stderr, flush=True)


def fitted(text):
    """text with each line wrapped at words to the terminal's width, its
    later lines indented as far as the line was."""
    lines = []
    for line in text.split("\n"):
        rest = line.lstrip(" ")
        lines += terminal.wrapped(line[:len(line) - len(rest)], rest)
    return "\n".join(lines)


def minutes(seconds):
    return (f"{seconds:.0f} s" if seconds < 120 else
            f"{seconds / 60:.0f} min" if seconds < 7200 else
            f"{seconds / 3600:.0f} h")


def tail(text, n):
    return "\n".join(text.rstrip().splitlines()[-n:])
