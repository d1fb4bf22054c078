"""The differential fuzz: random lists and texts, run by the project's
speller and every judged one at once in processes of their own, and the
shrinking of a mismatch to a small list and text that still show it."""

import multiprocessing
import os
import random
import re
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

from compare import compare
from processes import PROCESSORS, alive
from works import WORD_MAX

# The six white-space bytes that end a word of a list (speller/dictionary.h),
# as a class of a regular expression's.
SPACE = rb" \t\n\v\f\r"
# White space between the words of a list.
WHITE = [b" ", b"\n", b"\t", b"\r\n", b"\v", b"\f", b"  \n\n"]
# Bytes between the words of a text: punctuation, digits, high bytes, NULs.
DELIMITERS = [b" ", b"\n", b", ", b". ", b"; ", b"!\n", b" - ", b"\t",
              b"\x00", b"\xe9", b"\x80", b"\xff", b" 1 ", b"\"", b"' "]
# How many runs and seconds the shrinking of one mismatch may take.
SHRINK_RUNS = 400
SHRINK_SECONDS = 30
# The niceness of the fuzz's processes, which take what the other runs
# leave of the processors.
FUZZ_NICE = 10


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
    known = [w for w in re.split(rb"[" + SPACE + rb"]+", listed) if w]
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
    pieces = [pieces_of(words, rb"^" + SPACE, SPACE),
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
