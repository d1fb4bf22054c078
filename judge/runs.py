"""The bounded runs of a judged program and the project's on the same list
and text: each in a folder and a session of its own, stopped at a bound
scaled from the project's time and the judged dictionary's pace, and a
guarded run's each call watched and bounded on its own
(judge/guarded_check.cc); what each run did and left behind."""

import hashlib
import os
import pickle
import re
import shutil
import subprocess
import tempfile
import time

from processes import kill_session, session_members
from pylib import summary
from rules import OPERATIONS, PREFIX

# How long a run stopped at its bound has to say where it was.
STOP_SECONDS = 5
# Seconds between two looks at the call that a watched run is in.
WATCH_TICK = 0.25
# The project's own run's bound, which only a machine gone wrong reaches.
THEIRS_BOUND = 600
# What reading a kept outcome raises when it is cut short or was kept by a
# judge whose classes were others: it is run again.
UNREADABLE = (pickle.UnpicklingError, EOFError, ImportError, AttributeError)


class Outcome:
    """What one bounded run did: its output, its status (128 plus the
    signal that ended it), and what it left behind."""

    def __init__(self, out, err, status, timed_out, left, hung=None):
        self.out, self.err, self.status = out, err, status
        self.timed_out = timed_out
        self.left = left  # sentences, one for each thing left behind
        # The operation of a watched run whose call did not return within
        # its bound, or None.
        self.hung = hung
        # The operation of a watched run whose call was under way when the
        # run ended, or None.
        self.ended_in = None

    def masked(self):
        return summary.masked(self.out)


class Watch:
    """The bound of each call of a guarded run, by operation, and the file
    in which the run says which call it is in (judge/guarded_check.cc)."""

    # Numbered from 1, as guarded_check.cc's Operation numbers them.
    OPERATIONS = dict(enumerate(OPERATIONS, 1))

    def __init__(self, bounds, path):
        self.bounds, self.path = bounds, path
        self.seen, self.since = None, 0.0

    def under_way(self):
        """The sequence number and the operation of the call under way,
        or None: a call is known by the odd sequence number it began
        with."""
        try:
            with open(self.path, "rb") as f:
                data = f.read(12)
        except OSError:
            return None
        if len(data) < 12:
            return None
        sequence = int.from_bytes(data[:8], "little")
        operation = self.OPERATIONS.get(int.from_bytes(data[8:], "little"))
        if sequence % 2 == 0 or operation is None:
            return None
        return sequence, operation

    def hung(self, now):
        """The operation whose call has run past its bound by now, or
        None."""
        call = self.under_way()
        if call is None:
            self.seen = None
            return None
        sequence, operation = call
        if sequence != self.seen:
            self.seen, self.since = sequence, now
            return None
        return operation if now - self.since > self.bounds[operation] \
            else None


def run_bounded(argv, bound, cwd=None, env=None, stop=None, watch=None,
                feed=None):
    """Runs argv in an empty folder of its own, or in cwd, in a session of
    its own so that all it starts can be found and stopped, with feed, if
    any, on its standard input.  After bound seconds, or once a call that
    watch follows has run past its own bound, the whole session is killed,
    given first, where a watched call hung or nothing is watched, the
    signal stop, if any, and a few seconds to say where it was.  Files
    left in its own folder, where it was given none, and processes left
    running are told in the outcome, then removed."""
    own = cwd is None
    folder = tempfile.mkdtemp(prefix="judge-run-") if own else cwd
    if watch is not None:
        env = dict(env if env is not None else os.environ)
        env["GUARDED_CHECK_PROGRESS"] = watch.path
    try:
        child = subprocess.Popen(argv, cwd=folder, env=env,
                                 stdin=subprocess.DEVNULL if feed is None
                                 else subprocess.PIPE,
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE,
                                 start_new_session=True)
        timed_out, pending, left, hung = False, False, [], None
        start = time.monotonic()
        given = feed
        while True:
            now = time.monotonic()
            wait = min(WATCH_TICK, bound - (now - start)) \
                if watch is not None else bound - (now - start)
            try:
                out, err = child.communicate(given, timeout=max(wait, 0.01))
                break
            except subprocess.TimeoutExpired:
                given = None  # communicate keeps feeding what is left
                now = time.monotonic()
                hung = watch.hung(now) if watch is not None else None
                if hung is None and now - start < bound:
                    continue
            # A process it left running may hold its output open: then it
            # has ended, and what it left is told, not a time.
            timed_out = child.poll() is None and hung is None
            pending = True
            # The signal that asks where the run was means something only
            # of a call known to have hung.
            if child.poll() is None and stop is not None and \
                    (watch is None or hung is not None):
                child.send_signal(stop)
                try:
                    out, err = child.communicate(timeout=STOP_SECONDS)
                    pending = False
                except subprocess.TimeoutExpired:
                    pass
            break
        left += [f"left process {pid} ({name}) running"
                 for pid, name in session_members(child.pid)]
        kill_session(child.pid)
        if pending:
            out, err = b"", b""
            try:
                out, err = child.communicate(timeout=5)
            except subprocess.TimeoutExpired:
                left.append("left a process outside its session, holding "
                            "its output")
                child.kill()
                for stream in (child.stdout, child.stderr):
                    stream.close()
                child.wait()
        status = child.returncode
        if status < 0:
            status = 128 - status
        if own:
            for name in sorted(os.listdir(folder)):
                left.append(f"left {name!r} in its working folder")
        outcome = Outcome(out, err, status, timed_out, left, hung)
        if watch is not None:
            call = watch.under_way()
            outcome.ended_in = call and call[1]
        return outcome
    finally:
        if own:
            shutil.rmtree(folder, ignore_errors=True)


# A call of a guarded run has hung once it has run this many times the
# project's slowest call of the same operation on the same work, and at
# least these seconds; load, which some designs make far slower than
# check, gets more of both.
HANG_SCALE = {"load": 10000, "check": 1000, "size": 1000, "unload": 1000}
HANG_FLOOR = {"load": 60.0, "check": 10.0, "size": 10.0, "unload": 10.0}
# The guarded run's figures: each operation's calls, their seconds and the
# slowest call's, and the peak of memory after load and what the checks
# added, in kilobytes (say_times and say_memory of judge/guarded_check.cc).
FIGURES = ("timed ", "memory ")
TIMED_LINE = re.compile(rf"^{re.escape(PREFIX + FIGURES[0])}(\w+) (\d+) "
                        r"([0-9.]+) ([0-9.]+)$", re.M)
MEMORY_LINE = re.compile(rf"^{re.escape(PREFIX + FIGURES[1])}\d+ (-?\d+)$",
                         re.M)


def call_times(report):
    """A guarded run's own figures, by operation: (calls, total seconds,
    slowest call's seconds)."""
    return {m.group(1): (int(m.group(2)), float(m.group(3)),
                         float(m.group(4)))
            for m in TIMED_LINE.finditer(report)}


def memory_grown(report):
    """The kilobytes by which a guarded run's peak of memory grew over its
    calls of check, or 0 where it does not say."""
    m = MEMORY_LINE.search(report)
    return int(m.group(1)) if m else 0


def call_bounds(report):
    """The bound of each operation's calls, from the project's guarded run
    on the same work."""
    times = call_times(report)
    return {op: max(HANG_FLOOR[op], HANG_SCALE[op] * times.get(op, (0, 0,
                                                                   0))[2])
            for op in HANG_SCALE}


class Pair:
    """A work item: the project's program and the judged one, each given
    the list and the text, with the bound scaled from the project's time
    and the judged dictionary's measured pace.  A watched pair is one of
    guarded runs, whose calls are each bounded on their own; stop is the
    signal that the judged one gets when a call has hung, so that it can
    say where."""

    def __init__(self, theirs, ours, scale, floor, stop=None, watched=False,
                 env=None):
        self.theirs, self.ours = theirs, ours
        self.scale, self.floor, self.stop = scale, floor, stop
        self.watched, self.env = watched, env
        # How many times slower than the project's the judged dictionary
        # was measured to be; it widens the bound of the whole run, which
        # never passes cap seconds where cap is set, but for a watched
        # run's, which the bound of its slowest call then widens.
        self.pace = 1.0
        self.cap = None
        # A folder where the project's outcomes are kept from run to run,
        # for work whose files do not change.
        self.cache = None
        # The build of the programs, where the judge may run the same work
        # again in it.
        self.build = None

    def run(self, folder, words, text, theirs=None):
        """Both runs on the list and text given as bytes, written in
        folder, or the judged one's alone against theirs, the project's
        outcome and seconds on them: their outcomes."""
        lst, txt = os.path.join(folder, "list"), os.path.join(folder, "text")
        with open(lst, "wb") as f:
            f.write(words)
        with open(txt, "wb") as f:
            f.write(text)
        theirs, ours, _, _ = self.run_files(lst, txt, theirs=theirs)
        return theirs, ours

    def kept(self, lst, txt, feed):
        """Where the cache keeps the project's run on the files, or None
        for a pair without a cache."""
        return self.cache and os.path.join(
            self.cache, run_key([self.theirs, lst, txt], feed, self.env))

    def foreseen(self, lst, txt, feed=None):
        """The seconds that the judged run on the files is foreseen to
        take, from the project's kept in the cache and the pace, or None
        where the project's has not been kept."""
        path = self.kept(lst, txt, feed)
        try:
            with open(path, "rb") as f:
                return pickle.load(f)[1] * self.pace
        except (OSError, TypeError, *UNREADABLE):
            return None

    def run_theirs(self, lst, txt, feed=None):
        """The project's run on the files: its outcome and its seconds,
        from the pair's cache, where it has one, when the same program
        has run on the same files before."""
        path = self.kept(lst, txt, feed)
        if path:
            try:
                with open(path, "rb") as f:
                    return pickle.load(f)
            except (OSError, *UNREADABLE):
                pass
        start = time.monotonic()
        theirs = run_bounded([self.theirs, lst, txt], THEIRS_BOUND,
                             env=self.env, feed=feed)
        ran = theirs, time.monotonic() - start
        # An outcome that a signal ended, such as the kernel's when memory
        # ran out, is no outcome of the work.
        if path and not theirs.timed_out and not theirs.left and \
                theirs.status <= 128:
            os.makedirs(self.cache, exist_ok=True)
            with tempfile.NamedTemporaryFile(dir=self.cache,
                                             delete=False) as f:
                pickle.dump(ran, f)
            os.replace(f.name, path)
        return ran

    def run_files(self, lst, txt, feed=None, theirs=None):
        """Both runs on the files lst and txt, with feed on standard input,
        or the judged one's alone against theirs, the project's outcome and
        seconds on them: their outcomes, the judged one's bound, and its
        time over the project's."""
        theirs, seconds = theirs or self.run_theirs(lst, txt, feed)
        bound = max(self.floor, self.scale * self.pace * seconds)
        if self.cap is not None:
            bound = min(bound, self.cap)
        start = time.monotonic()
        with tempfile.TemporaryDirectory(prefix="judge-watch-") as folder:
            watch = None
            if self.watched:
                watch = Watch(call_bounds(theirs.err.decode(
                    errors="replace")), os.path.join(folder, "progress"))
                # A call that hangs reaches its own bound before the run
                # reaches the run's, however late it began.
                bound += max(watch.bounds.values())
            ours = run_bounded([self.ours, lst, txt], bound, env=self.env,
                               stop=self.stop, watch=watch, feed=feed)
        slowness = (time.monotonic() - start) / max(seconds, 0.01)
        return theirs, ours, bound, slowness


def run_key(argv, feed, env):
    """A name for the run of argv, with feed on its standard input, that
    changes with the program and the files it is given, as their sizes and
    times of change tell, and with the options of the environment that a
    run reads."""
    files = []
    for arg in argv:
        # A device, such as the pipe of /dev/stdin, is told by its feed.
        if arg.startswith("/dev/"):
            files.append((arg,))
            continue
        try:
            st = os.stat(arg)
            files.append((arg, st.st_size, st.st_mtime_ns))
        except OSError:
            files.append((arg, None))
    options = sorted((k, v) for k, v in (env or os.environ).items()
                     if re.match(r"(A|UB|L)SAN_|FAULT_|LD_PRELOAD|LC_|LANG",
                                 k))
    digest = hashlib.sha256(repr((files, options)).encode())
    digest.update(feed or b"")
    return digest.hexdigest()
