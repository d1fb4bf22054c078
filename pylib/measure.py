"""How this project measures a program: the processor time of each child,
commands timed in rounds that take turns, and figures over rounds as a
median with its quartiles.  The benchmark (bench/run.py) and the judge of
a dictionary (judge/judge.py) both measure through it; MAINTAINING.md, The
benchmark, says why it measures so.
"""

import os
import signal
import statistics
import tempfile
import time

from pylib import terminal

# No run of a whole program takes near this on any machine it is timed on.
RUN_BOUND = 300
# GNU time, which gives a run's peak of memory.
TIME = "/usr/bin/time"
# Runs of each command in a round; MAINTAINING.md, The benchmark, says why.
RUNS = 3
# An A/A row, a program timed against a copy of itself, is in band, and
# the machine quiet enough for a ratio to mean what it says, when its
# median lies within AA_MEDIAN and its quartiles within AA_SPREAD.
AA_MEDIAN = (0.98, 1.02)
AA_SPREAD = (0.95, 1.05)


def too_few_rounds(rounds):
    """What is wrong with a number of rounds given, or "": a spread is
    taken over two rounds at least."""
    return "" if rounds >= 2 else "--rounds: a spread needs two rounds or more"


def in_band(aa):
    """Whether aa, the Ratio of an A/A row, is in band."""
    return (AA_MEDIAN[0] <= aa.median <= AA_MEDIAN[1]
            and AA_SPREAD[0] <= aa.q1 and aa.q3 <= AA_SPREAD[1])


class Failed(Exception):
    """A run that failed or did not end within its bound, in a sentence."""


class Ratio:
    """A figure over rounds: its median, quartiles and number of rounds."""

    def __init__(self, values):
        self.values = sorted(values)
        self.median = statistics.median(self.values)
        if len(self.values) > 1:
            q = statistics.quantiles(self.values, n=4, method="inclusive")
            self.q1, self.q3 = q[0], q[2]
        else:
            self.q1 = self.q3 = self.median


def overdue(signum, frame):
    raise TimeoutError


class Command:
    """A program and its arguments, with standard input from a file or
    /dev/null.  Its standard output is thrown away, or, with figures, read
    back: figures(output) gives the named figures, in seconds, that the
    program measured of itself, beside its processor time."""

    def __init__(self, *argv, stdin=os.devnull, figures=None):
        self.argv = [str(a) for a in argv]
        self.stdin = stdin
        self.figures = figures

    def run(self, prefix=()):
        """One run: the processor seconds (user and system) of the child,
        its wall seconds and its own figures ({} without figures)."""
        fd_in = os.open(self.stdin, os.O_RDONLY)
        if self.figures:
            out = tempfile.TemporaryFile()
            fd_out = out.fileno()
        else:
            out, fd_out = None, os.open(os.devnull, os.O_WRONLY)
        start = time.monotonic()
        try:
            argv = list(prefix) + self.argv
            pid = os.posix_spawnp(argv[0], argv, os.environ,
                                  file_actions=[
                                      (os.POSIX_SPAWN_DUP2, fd_in, 0),
                                      (os.POSIX_SPAWN_DUP2, fd_out, 1)])
            # An alarm rather than a poll, which would take the processor
            # that the child is pinned to.
            previous = signal.signal(signal.SIGALRM, overdue)
            signal.alarm(RUN_BOUND)
            try:
                _, status, usage = os.wait4(pid, 0)
            except TimeoutError:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                raise Failed(f"{' '.join(self.argv)} did not end within "
                             f"{RUN_BOUND} s: stopped") from None
            finally:
                signal.alarm(0)
                signal.signal(signal.SIGALRM, previous)
            wall = time.monotonic() - start
            if os.waitstatus_to_exitcode(status) != 0:
                raise Failed(f"{' '.join(self.argv)} failed")
            figures = {}
            if out:
                out.seek(0)
                figures = self.figures(out.read().decode(errors="replace"))
        finally:
            os.close(fd_in)
            if out:
                out.close()
            else:
                os.close(fd_out)
        return usage.ru_utime + usage.ru_stime, wall, figures

    def peak_kb(self):
        """The peak resident kilobytes of one run, as GNU time reports it,
        for the reason that run_measured gives in testing/shared/process.h."""
        with tempfile.NamedTemporaryFile("r") as report:
            self.run((TIME, "-f", "%M", "-o", report.name))
            return int(report.read().split()[-1])


# The figure of a command that is its processor time.
CPU = ""


class Group:
    """Named commands measured together in rounds: each round runs every
    command `runs` times, in turns whose order flips from one to the next,
    and keeps each command's mean; `peaks` also have their peak memory
    taken once a round.  A ratio holds between figures of the same
    rounds."""

    def __init__(self, name, commands, runs=RUNS, peaks=()):
        # With no runs a round, the group measures its peaks alone.
        self.name, self.commands, self.runs = name, commands, runs
        self.times = {n: {} for n in commands}  # name: figure: per round
        self.peaks = {n: [] for n in peaks}
        self.estimate = 0.0  # wall seconds of one round

    def warm_up(self):
        """One run of each command, unmeasured, since a first run pays for
        the page cache and the processor's caches that later ones find
        warm; its wall time is a round's estimate."""
        for command in self.commands.values() if self.runs else ():
            self.estimate += command.run()[1] * self.runs
        for name in self.peaks:
            self.estimate += self.commands[name].run()[1]

    def measure(self, rounds, progress):
        names = list(self.commands)
        for i in range(rounds):
            progress.show(self.name, i, rounds)
            start = time.monotonic()
            total = {n: {} for n in names}
            for j in range(self.runs):
                for name in names if (i + j) % 2 == 0 else reversed(names):
                    cpu, _, figures = self.commands[name].run()
                    for figure, value in {CPU: cpu, **figures}.items():
                        total[name][figure] = \
                            total[name].get(figure, 0.0) + value
            for name in names if self.runs else ():
                for figure, value in total[name].items():
                    self.times[name].setdefault(figure, []).append(
                        value / self.runs)
            for name, peaks in self.peaks.items():
                peaks.append(self.commands[name].peak_kb())
            progress.done(time.monotonic() - start, self.estimate)

    def median(self, name, figure=CPU):
        return statistics.median(self.times[name][figure])

    def per_round(self, combine, figure=CPU):
        """The Ratio of combine(t) over rounds, where t maps each name to
        its figure in that round."""
        series = {n: v[figure] for n, v in self.times.items() if figure in v}
        count = len(next(iter(series.values())))
        return Ratio([combine({n: v[i] for n, v in series.items()})
                      for i in range(count)])

    def ratio(self, a, b, figure=CPU):
        return self.per_round(lambda t: t[a] / t[b], figure)

    def peak_ratio(self, a, b):
        return Ratio([x / y for x, y in zip(self.peaks[a], self.peaks[b])])


class Progress:
    """Says on standard error which group and round is running, and about
    how long is left: the warm-up's time of the rounds to come, scaled by
    how the rounds so far compared with it."""

    def __init__(self, groups, rounds, say=None):
        self.left = sum(g.estimate * rounds[g.name] for g in groups)
        self.spent = self.expected = 0.0
        self.say = say or terminal.say

    def show(self, group, i, rounds):
        scale = self.spent / self.expected if self.expected else 1.0
        left = self.left * scale
        shown = f"{left / 60:.1f} min" if left >= 60 else f"{left:.0f} s"
        self.say(f"{group}: round {i + 1} of {rounds}, about {shown} left")

    def done(self, seconds, estimate):
        self.spent += seconds
        self.expected += estimate
        self.left -= estimate


def pin():
    """Pins this process, and so every child, to one processor: the last
    that it may use, away from the first, where interrupts tend to land."""
    cpu = max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {cpu})
    return cpu


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "an unknown processor"
