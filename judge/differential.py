"""Runs of a judged speller compared byte for byte with the project's own on
the same list and text: bounded runs in folders of their own, the random
lists and texts of the differential fuzz, and the shrinking of a mismatch
to a small list and text that still show it."""

import hashlib
import multiprocessing
import os
import pickle
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

# The longest word, as speller/dictionary.h defines it.
with open(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(
        __file__))), "speller", "dictionary.h")) as header:
    WORD_MAX = int(re.search(r"^constexpr int WORD_MAX = (\d+);$",
                             header.read(), re.M).group(1))
# Processor times differ from run to run; the rest of the output is compared.
TIMES = re.compile(rb"(TIME IN [A-Za-z]+: +)[0-9]+\.[0-9]{2}\n")
SIZE_LINE = re.compile(rb"WORDS IN DICTIONARY: +(\d+)")
WHITE = [b" ", b"\n", b"\t", b"\r\n", b"\v", b"\f", b"  \n\n"]
# Bytes between the words of a text: punctuation, digits, high bytes, NULs.
DELIMITERS = [b" ", b"\n", b", ", b". ", b"; ", b"!\n", b" - ", b"\t",
              b"\x00", b"\xe9", b"\x80", b"\xff", b" 1 ", b"\"", b"' "]
# How many runs and seconds the shrinking of one mismatch may take.
SHRINK_RUNS = 400
SHRINK_SECONDS = 30
# The processors that this process may run on, which taskset may make fewer
# than the machine's.
PROCESSORS = len(os.sched_getaffinity(0))
# The niceness of the fuzz's processes, which take what the other runs
# leave of the processors.
FUZZ_NICE = 10
# How long a run stopped at its bound has to say where it was.
STOP_SECONDS = 5
# Seconds between two looks at the call that a watched run is in.
WATCH_TICK = 0.25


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
        return TIMES.sub(rb"\g<1>0.00\n", self.out)


class Watch:
    """The bound of each call of a guarded run, by operation, and the file
    in which the run says which call it is in (judge/guarded_check.cc)."""

    OPERATIONS = {1: "load", 2: "check", 3: "size", 4: "unload"}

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
    given first the signal stop, if any, and a few seconds to say where it
    was.  Files left in the folder and processes left running are told in
    the outcome, then removed."""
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


def session_members(sid):
    """The processes of session sid that still run, as (pid, name)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.find(b"(") + 1:stat.rfind(b")")].decode(
            errors="replace")
        fields = stat[stat.rfind(b")") + 2:].split()
        # After the name: state, ppid, pgrp, session.  A zombie has ended.
        if int(fields[3]) == sid and fields[0] != b"Z":
            members.append((int(entry), name))
    return members


def kill_session(sid):
    for pid, _ in session_members(sid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def signal_name(status):
    if status > 128:
        try:
            return signal.Signals(status - 128).name
        except ValueError:
            pass
    return None


def compare(theirs, ours, text=None):
    """How the judged run differs from the project's: None when it does
    not, else (rule, sentence).  text, the bytes of the text where known,
    tells the run's own words from lines that the dictionary printed."""
    if ours.hung:
        return "timeout", f"{ours.hung} did not return within its bound"
    if ours.timed_out:
        return "timeout", "did not end within its bound"
    a, b = theirs.masked(), ours.masked()
    name = signal_name(ours.status)
    if name and not signal_name(theirs.status):
        return "ends", f"was killed by {name}"
    if a != b and len(b) < len(a) and a.startswith(b) and \
            not words_missing(a[len(b):], b, ours.status == theirs.status):
        cut, whole = b.count(b"\n"), a.count(b"\n")
        return "ends", (f"ended with status {ours.status} after line {cut} "
                        f"of the project's {whole}, its output cut short")
    changed = respelled(a, b)
    if changed:
        return "word-written", (
            f"printed {changed[1]!r} where the project's printed "
            f"{changed[0]!r}: check changed the word it was given")
    extra = printed_lines(a, b, text)
    if extra:
        return "prints", f"printed {extra[0]!r}, which the run never prints"
    if ours.err and not theirs.err:
        first = ours.err.decode(errors="backslashreplace").splitlines()[:1]
        return "prints", f"wrote {(first or [''])[0][:60]!r} on standard error"
    if ours.status != theirs.status:
        return "ends", f"ended with status {ours.status}, not {theirs.status}"
    if a != b:
        sa, sb = SIZE_LINE.search(a), SIZE_LINE.search(b)
        if sa and sb and sa.group(1) != sb.group(1) and \
                SIZE_LINE.sub(b"", a) == SIZE_LINE.sub(b"", b):
            return "size", (f"counted {sb.group(1).decode()} words, not "
                            f"{sa.group(1).decode()}")
        return "answers", answers_sentence(a, b)
    if ours.left:
        return "leaves", "; ".join(ours.left)
    return None


def words_missing(rest, before, same_status):
    """Whether rest, the end of the project's output that yours lacks, is
    only words it listed, which a run without its summary ends with: an
    answer missing, not an output cut short, when the status is the
    same."""
    return same_status and before.endswith(b"\n") and all(
        re.fullmatch(rb"[A-Za-z']+", line) for line in rest.splitlines())


# The lines a run of speller or of guarded_check prints of its own, beside
# the words it lists.
OWN_LINE = re.compile(rb"|MISSPELLED WORDS|(WORDS [A-Z ]+|TIME IN [A-Za-z]+)"
                      rb":.*|Could not .*|Error .*|Usage: .*")


def text_words(text):
    """Every run of letters and apostrophes of text: more than the words
    the run hands to check, and so every line it could list."""
    return set(re.findall(rb"[A-Za-z']+", text))


def printed_lines(a, b, text):
    """The lines of b, not in a, that the run could not have printed: no
    word of the text and none of its own lines."""
    if text is None:
        return []
    # A word of the text in other letters is what a check that writes its
    # word makes the run print: another rule's.
    words = {w.lower() for w in text_words(text)}
    theirs = set(a.splitlines())
    return [line.decode(errors="backslashreplace")
            for line in b.splitlines()
            if line not in theirs and line.lower() not in words and
            not OWN_LINE.fullmatch(line)][:1]


def answers_sentence(a, b):
    """The first word that one output lists and the other does not."""
    x, y = a.splitlines(), b.splitlines()
    sx, sy = set(x), set(y)
    missing = [w for w in x if w not in sy]
    added = [w for w in y if w not in sx]
    if added:
        word = added[0].decode(errors="backslashreplace")
        return f"listed {word!r} as misspelled, which the project's does not"
    if missing:
        word = missing[0].decode(errors="backslashreplace")
        return f"did not list {word!r}, which the project's lists"
    return "listed the same words a different number of times"


def respelled(a, b):
    """The first pair of lines in which two outputs list the same word in
    other letters, when that is all they differ in, else None: what a check
    that changes the case of its word in place makes the run print."""
    x, y = a.splitlines(), b.splitlines()
    pairs = [(p, q) for p, q in zip(x, y) if p != q]
    if not pairs or len(x) != len(y) or \
            not all(p.lower() == q.lower() for p, q in pairs):
        return None
    return tuple(w.decode(errors="backslashreplace") for w in pairs[0])


def differing_lines(theirs, ours, most=6):
    """The lines where the two outputs differ, as a diff: each of the
    project's that yours lacks after "-", each of yours that the project's
    lacks after "+", at most most of them."""
    a = theirs.masked().decode(errors="backslashreplace").splitlines()
    b = ours.masked().decode(errors="backslashreplace").splitlines()
    changed = line_diff(a, b)
    if not changed:
        return []
    shown = ["the lines that differ, the project's after -, yours after +:"]
    shown += [f"{sign} {line!r}" for sign, line in changed[:most]]
    if len(changed) > most:
        shown.append(f"and {len(changed) - most} more")
    return shown


# How far ahead line_diff looks for a line again.
RESYNC = 64


def line_diff(a, b):
    """The lines of a that b lacks, as ("-", line), and of b that a lacks,
    as ("+", line), in order: where the two part, each side is searched
    RESYNC lines ahead for the other's line, so that one line missing or
    added is one line of the diff, in time linear in the lines."""
    changed, i, j = [], 0, 0
    while i < len(a) or j < len(b):
        if i < len(a) and j < len(b) and a[i] == b[j]:
            i, j = i + 1, j + 1
            continue
        ahead_a = a[i:i + RESYNC].index(b[j]) \
            if j < len(b) and b[j] in a[i:i + RESYNC] else None
        ahead_b = b[j:j + RESYNC].index(a[i]) \
            if i < len(a) and a[i] in b[j:j + RESYNC] else None
        if ahead_a is not None and (ahead_b is None or ahead_a <= ahead_b):
            changed += [("-", line) for line in a[i:i + ahead_a]]
            i += ahead_a
        elif ahead_b is not None:
            changed += [("+", line) for line in b[j:j + ahead_b]]
            j += ahead_b
        else:
            if i < len(a):
                changed.append(("-", a[i]))
                i += 1
            if j < len(b):
                changed.append(("+", b[j]))
                j += 1
    return changed


def first_words(theirs, ours):
    """The words on the first line where the outputs differ, either side's,
    as candidates for a text of one word that shows the difference."""
    a = theirs.masked().splitlines()
    b = ours.masked().splitlines()
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else b""
        y = b[i] if i < len(b) else b""
        if x != y:
            return [w for w in (x, y) if re.fullmatch(rb"[A-Za-z']+", w)]
    return []


# A call of a guarded run has hung once it has run this many times the
# project's slowest call of the same operation on the same work, and at
# least these seconds; load, which some designs make far slower than
# check, gets more of both.
HANG_SCALE = {"load": 10000, "check": 1000, "size": 1000, "unload": 1000}
HANG_FLOOR = {"load": 60.0, "check": 10.0, "size": 10.0, "unload": 10.0}
TIMED_LINE = re.compile(r"^guarded_check: timed (\w+) (\d+) ([0-9.]+) "
                        r"([0-9.]+)$", re.M)


def call_times(report):
    """A guarded run's own figures, by operation: (calls, total seconds,
    slowest call's seconds)."""
    return {m.group(1): (int(m.group(2)), float(m.group(3)),
                         float(m.group(4)))
            for m in TIMED_LINE.finditer(report)}


def memory_grown(report):
    """The kilobytes by which a guarded run's peak of memory grew over its
    calls of check, or 0 where it does not say."""
    m = re.search(r"^guarded_check: memory \d+ (-?\d+)$", report, re.M)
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
        # never passes cap seconds where cap is set.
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
        except (OSError, TypeError, pickle.UnpicklingError, EOFError):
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
            except (OSError, pickle.UnpicklingError, EOFError):
                pass
        start = time.monotonic()
        theirs = run_bounded([self.theirs, lst, txt], 600, env=self.env,
                             feed=feed)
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


# The generators of lists and texts.

def random_word(rng, pool):
    kind = rng.random()
    if kind < 0.5 and pool:
        word = rng.choice(pool)
    elif kind < 0.7:
        n = rng.choice([1, 2, 3, WORD_MAX - 1, WORD_MAX, WORD_MAX + 1,
                        rng.randint(1, WORD_MAX)])
        word = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz'")
                       for _ in range(n))
        word = "x" + word[1:]
    else:
        word = rng.choice(pool) if pool else "cat"
        word += rng.choice(["'s", "s", "'", "ed"])
    return recase(rng, word).encode()


def recase(rng, word):
    mode = rng.random()
    if mode < 0.6:
        return word
    if mode < 0.75:
        return word.upper()
    if mode < 0.85:
        return word.capitalize()
    return "".join(c.upper() if rng.random() < 0.5 else c for c in word)


def near_miss(rng, word):
    """word one letter off: changed, dropped or added."""
    if not word:
        return b"a"
    # The last byte is the one a compare that stops short misses.
    i = len(word) - 1 if rng.random() < 0.3 else rng.randrange(len(word))
    letter = bytes([rng.choice(b"abcdefghijklmnopqrstuvwxyz")])
    how = rng.randrange(3)
    if how == 0:
        return word[:i] + letter + word[i + 1:]
    if how == 1 and len(word) > 1:
        return word[:i] + word[i + 1:]
    return word[:i] + letter + word[i:]


def random_list(rng, pool):
    words = [random_word(rng, pool) for _ in range(rng.randint(0, 30))]
    for _ in range(rng.randint(0, 3)):
        if words:
            odd = rng.random()
            if odd < 0.3:  # a word that a NUL ends
                w = rng.choice(words)
                pad = rng.randint(0, max(0, WORD_MAX + 1 - len(w)))
                words.append(w + b"\x00" + b"x" * pad)
            elif odd < 0.5:  # high bytes, which fold to nothing
                words.append(rng.choice([b"caf\xe9", b"\xc9t\xe9",
                                         b"\xff", b"na\xefve"]))
            else:  # a repeat, anywhere, or a case variant
                w = rng.choice(words)
                words.insert(rng.randint(0, len(words)),
                             recase(rng, w.decode(errors="ignore")).encode()
                             if rng.random() < 0.4 else w)
    if words and rng.random() < 0.3:  # a repeat at the end
        words.append(words[-1])
    out = rng.choice([b"", b"\n", b" \t"])
    for w in words:
        out += w + rng.choice(WHITE)
    if out.endswith(b"\n") and rng.random() < 0.3:
        out = out[:-1]
    return out


def random_text(rng, pool, listed):
    parts = []
    known = [w for w in re.split(rb"[ \t\n\v\f\r]+", listed) if w]
    for _ in range(rng.randint(0, 40)):
        kind = rng.random()
        if kind < 0.4 and known:
            w = rng.choice(known).split(b"\x00")[0]
            w = recase(rng, w.decode(errors="ignore")).encode()
        elif kind < 0.6 and known:
            w = near_miss(rng, rng.choice(known).split(b"\x00")[0])
        else:
            w = random_word(rng, pool)
        parts.append(w + rng.choice(DELIMITERS))
    return b"".join(parts)


def pieces_of(data, word, gap):
    """data cut after each run of bytes of the class word and the run of
    the class gap that follows, so that the pieces joined give data
    again."""
    return [m.group(0) for m in
            re.finditer(rb"[" + word + rb"]*[" + gap + rb"]*", data, re.S)
            if m.group(0)]


def shrink(pair, folder, words, text, rule, seconds=None):
    """A smaller list and text on which the judged run still differs from
    the project's by the same rule: pieces of either taken out while it
    does, within SHRINK_RUNS runs and seconds (SHRINK_SECONDS)."""
    # A list's words with the white space after each; a text's runs of
    # letters, apostrophes and digits with the delimiters after each.
    pieces = [pieces_of(words, rb"^ \t\n\v\f\r", rb" \t\n\v\f\r"),
              pieces_of(text, rb"A-Za-z'0-9", rb"^A-Za-z'0-9")]
    runs, deadline = 0, time.monotonic() + (seconds or SHRINK_SECONDS)

    def same(candidate):
        nonlocal runs
        runs += 1
        trial = b"".join(candidate[1])
        theirs, ours = pair.run(folder, b"".join(candidate[0]), trial)
        d = compare(theirs, ours, trial)
        return d is not None and d[0] == rule

    for side in (0, 1, 0, 1):
        n = 2
        while len(pieces[side]) >= 1 and runs < SHRINK_RUNS and \
                time.monotonic() < deadline:
            size = max(1, len(pieces[side]) // n)
            reduced = False
            for start in range(0, len(pieces[side]), size):
                trial = list(pieces)
                trial[side] = pieces[side][:start] + \
                    pieces[side][start + size:]
                if same(trial):
                    pieces = trial
                    reduced = True
                    break
                if runs >= SHRINK_RUNS or time.monotonic() >= deadline:
                    break
            if not reduced:
                if size == 1:
                    break
                n = min(len(pieces[side]), n * 2)
    return b"".join(pieces[0]), b"".join(pieces[1])


class Mismatch:
    """A case on which the pair differed: the rule, in words, the list,
    the text, and both runs' outcomes."""

    def __init__(self, rule, sentence, words, text, theirs, ours, pair):
        self.rule, self.sentence = rule, sentence
        self.words, self.text = words, text
        self.theirs, self.ours, self.pair = theirs, ours, pair


def fuzz(pairs, seconds, seed, pool, jobs=None, until=None):
    """Random lists and texts for the seconds given, and after them until
    the file until exists, where it is named, in jobs processes of their
    own, since threads that start processes wait on each other; they run
    at FUZZ_NICE, so that runs beside them keep their pace.
    pairs holds, for each name, the pairs of one judged dictionary, the
    same project's program at each index: each case is run by the
    project's program of one index once and by every dictionary's of that
    index that has not yet differed.  The smallest mismatch of each name,
    shrunk, or None, and the number of cases run."""
    jobs = jobs or PROCESSORS
    # Forked from a server that holds none of the judge's threads and pipes,
    # which a worker forked from the judge would keep open.
    with ProcessPoolExecutor(
            jobs, mp_context=multiprocessing.get_context("forkserver")) \
            as workers:
        results = list(workers.map(
            fuzz_worker, [(pairs, seconds, seed * 1000 + k, pool, until,
                           os.getpid()) for k in range(jobs)]))
    count = sum(n for _, n in results)
    smallest = {}
    for found, _ in results:
        for name, f in found.items():
            if name not in smallest or \
                    len(f[2]) + len(f[3]) < sum(map(len, smallest[name][2:])):
                smallest[name] = f
    with ThreadPoolExecutor(max(1, len(smallest))) as threads:
        shrunk = {name: threads.submit(shrunk_mismatch, pairs[name], f)
                  for name, f in smallest.items()}
    return {name: shrunk[name].result() if name in shrunk else None
            for name in pairs}, count


def shrunk_mismatch(pairs, found):
    rule, which, words, text = found
    pair = pairs[which]
    with tempfile.TemporaryDirectory(prefix="judge-shrink-") as folder:
        if rule != "timeout":
            words, text = shrink(pair, folder, words, text, rule)
        theirs, ours = pair.run(folder, words, text)
    d = compare(theirs, ours, text) or (rule, "differs")
    return Mismatch(d[0], d[1], words, text, theirs, ours, pair)


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def fuzz_worker(job):
    """One process of the fuzz: the first mismatch of each name as (rule,
    the pair's index, list, text), and the cases it ran."""
    pairs, seconds, seed, pool, until, owner = job
    os.nice(FUZZ_NICE)
    rng = random.Random(seed)
    deadline = time.monotonic() + seconds
    count = 0
    found = {}
    kinds = min(len(p) for p in pairs.values())

    def going():
        # A judge killed before it could say that the rest has ended has
        # ended it.
        return time.monotonic() < deadline or \
            (until is not None and not os.path.exists(until) and
             alive(owner))

    with tempfile.TemporaryDirectory(prefix="judge-fuzz-") as folder:
        lst, txt = os.path.join(folder, "list"), os.path.join(folder, "text")
        while going() and len(found) < len(pairs):
            words = random_list(rng, pool)
            text = random_text(rng, pool, words)
            with open(lst, "wb") as f:
                f.write(words)
            with open(txt, "wb") as f:
                f.write(text)
            which = count % kinds
            count += 1
            theirs = None
            for name, own in pairs.items():
                if name in found:
                    continue
                theirs = theirs or own[which].run_theirs(lst, txt)
                _, ours, _, _ = own[which].run_files(lst, txt, theirs=theirs)
                d = compare(theirs[0], ours, text)
                if d is not None:
                    found[name] = (d[0], which, words, text)
    # No one is left to take the result, and the pool's queues would hold
    # the process for good.
    if not alive(owner):
        os._exit(0)
    return found, count
