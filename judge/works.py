"""The lists and texts of the judge's own runs beyond the shipped ones, and
the pace of a dictionary, from which the judge tells how much of that work
it can finish within its budget."""

import os
import random
import re

# Words of a text as the scanner cuts them, near enough to cut a text
# after its Nth word: a letter, then letters and apostrophes.
WORD = re.compile(rb"[A-Za-z][A-Za-z']*")
# The words of the text on which a dictionary's pace is measured.
PROBE_WORDS = 20000
# Words added to the large list, so that the long list is longer than any
# shipped one, and more than a fixed table of 300,000 could hold.
MORE_WORDS = 180000
# The Bible this many times over: a text of several million words.
BIG_TIMES = 3
# What each kind of run costs against the untimed plain run of the same
# text: the guarded run asks each word twice, and the sanitizers slow a
# dictionary's own code about this much.
SANITIZED = 3.0
GUARDED = 2.0
# The own runs over a text of the Bible's, in units of the untimed plain
# run: guarded twice (sanitized and plain), the timed, untimed and
# sanitized runs, the shuffled list and the big text.
BIBLE_RUNS = (GUARDED * SANITIZED + GUARDED + 1 + 1 + SANITIZED + 1 +
              BIG_TIMES * SANITIZED)
# The timing's runs over the Bible in one round: op_times, the timed and
# the untimed run, twice each for their time and their memory.
TIMING_RUNS = 6


def cut_after(data, words):
    """data up to the end of the line that holds its words-th word, or all
    of it when it has fewer."""
    for n, m in enumerate(WORD.finditer(data), 1):
        if n == words:
            end = data.find(b"\n", m.end())
            return data if end < 0 else data[:end + 1]
    return data


def write(path, data):
    """Writes data at path unless the file already holds it."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return path
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)
    return path


def made(folder, large, bible):
    """The work files, made in folder from the large list and the Bible:
    their paths by name."""
    os.makedirs(folder, exist_ok=True)
    with open(large, "rb") as f:
        listed = f.read()
    with open(bible, "rb") as f:
        text = f.read()
    words = listed.split()
    rng = random.Random(2027)
    known = set(words)
    more = []
    # Words that the large list lacks, of every length up to the longest,
    # each spelled as a list spells it.
    while len(more) < MORE_WORDS:
        word = bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz'")
                     for _ in range(rng.randint(1, 45)))
        word = b"q" + word[1:]
        if word not in known:
            known.add(word)
            more.append(word)
    shuffled = list(words)
    rng.shuffle(shuffled)
    # The long list's text asks its added words, the late ones first, in
    # capitals for half of them, with a near miss of each.
    asked = []
    for word in reversed(more[::3]):
        asked.append(word.upper() if rng.random() < 0.5 else word)
        asked.append(word[:-1] + (b"z" if word[-1:] != b"z" else b"y"))
    return {
        "empty": write(os.path.join(folder, "empty"), b""),
        "long": write(os.path.join(folder, "long"),
                      b"\n".join(words + more) + b"\n"),
        "long text": write(os.path.join(folder, "long-text"),
                           b"\n".join(asked) + b"\n"),
        "shuffled": write(os.path.join(folder, "shuffled"),
                          b"\n".join(shuffled) + b"\n"),
        "probe": write(os.path.join(folder, "probe"),
                       cut_after(text, PROBE_WORDS)),
        "absent": os.path.join(folder, "no-such-list"),
    }


def texts(folder, bible, words):
    """The Bible, or its first words words when that is given, and the big
    text made of it: their paths."""
    with open(bible, "rb") as f:
        text = f.read()
    if words:
        text = cut_after(text, words)
        part = write(os.path.join(folder, f"bible-{words}"), text)
    else:
        part = bible
    big = write(os.path.join(folder, f"big-{words or 'all'}"),
                text * BIG_TIMES)
    return part, big


class Pace:
    """A dictionary's pace against the project's, from their guarded runs
    on the large list and the probe's words: seconds of load, and of check
    a word."""

    def __init__(self, yours, theirs):
        def figures(times):
            calls, total, _ = times.get("check", (0, 0.0, 0.0))
            # The guarded run asks each word twice.
            word = total / calls if calls else 0.0
            load = times.get("load", (0, 0.0, 0.0))[1]
            return load, word

        self.load, self.word = figures(yours)
        self.their_load, self.their_word = figures(theirs)

    def slower(self):
        """How many times slower than the project's, the worse of load and
        check a word; 1 at least."""
        return max(1.0, self.load / max(self.their_load, 1e-4),
                   self.word / max(self.their_word, 1e-8))

    def own_seconds(self, words, processors):
        """About how long the own runs over a text of that many words take
        on that many processors: the longest run, or the whole spread over
        them."""
        longest = BIG_TIMES * SANITIZED * words * self.word
        whole = BIBLE_RUNS * words * self.word
        return max(longest, whole / max(1, processors)) + \
            SANITIZED * self.load

    def fitting(self, total, seconds, processors):
        """The most words of a text of total words that the own runs can
        finish within seconds; total when all of them can."""
        if self.own_seconds(total, processors) <= seconds:
            return total
        each = max(self.own_seconds(total, processors) - SANITIZED *
                   self.load, 1e-9) / total
        return max(PROBE_WORDS // 4, int((seconds - SANITIZED * self.load)
                                         / each))

    def timing_fitting(self, total, seconds, rounds):
        """The most words of total that the timing's rounds can time within
        seconds."""
        # The rounds and the warm-up before them.
        runs = (rounds + 1) * TIMING_RUNS
        each = runs * max(self.word, 1e-9)
        fixed = runs * self.load
        return total if each * total + fixed <= seconds else \
            max(PROBE_WORDS // 4, int((seconds - fixed) / each))

    def words(self):
        """The pace in words, where it is far from the project's."""
        said = []
        for what, yours, theirs in (("check", self.word, self.their_word),
                                    ("load", self.load, self.their_load)):
            if theirs > 0 and yours / theirs >= 2:
                said.append(f"{what} {yours / theirs:.0f} times the "
                            "project's time" + (" a word" if what == "check"
                                                else ""))
        return ", ".join(said)
