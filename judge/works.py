"""The lists and texts of the judge's own runs beyond the shipped ones, and
the pace of a dictionary, from which the judge tells how much of that work
it can finish within its budget."""

import hashlib
import math
import os
import random
import re

from pylib.tree import ROOT

# The longest word, as speller/dictionary.h defines it.
with open(os.path.join(ROOT, "speller", "dictionary.h")) as header:
    WORD_MAX = int(re.search(r"^constexpr int WORD_MAX = (\d+);$",
                             header.read(), re.M).group(1))
# Words of a text as the scanner cuts them, near enough to cut a text
# after its Nth word: a letter, then letters and apostrophes.
WORD = re.compile(rb"[A-Za-z][A-Za-z']*")
# About how many words of the Bible, taken evenly from all of it, a
# dictionary's pace is measured on.
PROBE_WORDS = 20000
# Words added to the large list, so that the long list is longer than any
# shipped one, and more than a fixed table of 300,000 could hold.
MORE_WORDS = 180000
# The misses whose pace is measured: a miss may cost a dictionary far more
# than a word it finds.
MISSES = 2000
# One made-up word in this many holds a byte above 0x7F.
HIGH_EVERY = 50
# The Bible, or as much of it as a source's pace allows, this many times
# over, as README.md says: a text of millions of words, for the whole one.
BIG_TIMES = 3
# The words of the list on which the growth of a dictionary's cost with
# its list is measured, and the sanitized build's pace.
PROBE_LIST_WORDS = 20000
# What the guarded run costs against speller's: it asks each word twice.
GUARDED = 2.0


def cut_after(data, words):
    """data up to the end of the line that holds its words-th word, or all
    of it when it has fewer."""
    for n, m in enumerate(WORD.finditer(data), 1):
        if n == words:
            end = data.find(b"\n", m.end())
            return data if end < 0 else data[:end + 1]
    return data


def sampled(data, words):
    """Lines taken evenly from all of data, about words words in all: a
    text whose words are as the whole one's, for a pace that holds of it."""
    lines = data.splitlines(keepends=True)
    total = len(WORD.findall(data))
    step = max(1, round(total / words))
    return b"".join(lines[::step])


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
    """The work files, made in folder from the large list and the Bible,
    unless a stamp there says that they were made from the same files by
    the same code: their paths by name."""
    os.makedirs(folder, exist_ok=True)
    paths = {name: os.path.join(folder, file) for name, file in (
        ("empty", "empty"), ("long", "long"), ("long text", "long-text"),
        ("shuffled", "shuffled"), ("probe", "probe"),
        ("probe list", f"large-{PROBE_LIST_WORDS}"), ("misses", "misses"),
        ("absent", "no-such-list"))}
    stamp = os.path.join(folder, "stamp")
    with open(__file__, "rb") as f:
        made_by = hashlib.sha256(f.read())
    for path in (large, bible):
        st = os.stat(path)
        made_by.update(f"{path} {st.st_size} {st.st_mtime_ns}".encode())
    try:
        with open(stamp) as f:
            if f.read() == made_by.hexdigest() and all(
                    os.path.exists(p) for n, p in paths.items()
                    if n != "absent"):
                return paths
    except OSError:
        pass
    made = make(folder, large, bible)
    assert made == paths
    write(stamp, made_by.hexdigest().encode())
    return made


def make(folder, large, bible):
    """The work files of made, made."""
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
                     for _ in range(rng.randint(1, WORD_MAX)))
        word = b"q" + word[1:]
        # Now and then bytes above 0x7F, first or inside, which no text
        # can match but which a load must store as any other.
        if len(more) % HIGH_EVERY == 0:
            high = bytes([rng.randint(0x80, 0xFF)])
            word = high + word[1:] if rng.random() < 0.5 else \
                word[:-1] + high
        if word not in known:
            known.add(word)
            more.append(word)
    shuffled = list(words)
    rng.shuffle(shuffled)
    # The long list's text asks its added words, the late ones first, in
    # capitals for half of them, with a miss for each, its first letter
    # changed: near misses at the last letter are the fuzz's to make.
    asked = []
    for word in reversed(more[::3]):
        # A word with a high byte is the list's alone: the text would cut
        # it into a near miss at its last letter.
        if max(word) >= 0x80:
            continue
        asked.append(word.upper() if rng.random() < 0.5 else word)
        asked.append(b"x" + word[1:])
    return {
        "empty": write(os.path.join(folder, "empty"), b""),
        "long": write(os.path.join(folder, "long"),
                      b"\n".join(words + more) + b"\n"),
        "long text": write(os.path.join(folder, "long-text"),
                           b"\n".join(asked) + b"\n"),
        "shuffled": write(os.path.join(folder, "shuffled"),
                          b"\n".join(shuffled) + b"\n"),
        "probe": write(os.path.join(folder, "probe"),
                       sampled(text, PROBE_WORDS)),
        "probe list": first_words(folder, large, PROBE_LIST_WORDS),
        # The misses of the long list's text, for the pace of a miss.
        "misses": write(os.path.join(folder, "misses"),
                        b"\n".join(asked[1:2 * MISSES:2]) + b"\n"),
        "absent": os.path.join(folder, "no-such-list"),
    }


def first_words(folder, large, words):
    """The large list's first words words, in a file of folder."""
    with open(large, "rb") as f:
        kept = f.read().split()[:words]
    return write(os.path.join(folder, f"large-{words}"),
                 b"\n".join(kept) + b"\n")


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
    in each build, by the seconds of its load and of check a word, and how
    each grows with the length of the list: measured in the plain build on
    the first PROBE_LIST_WORDS words of the large list and on all of it,
    and in the sanitized one on the first words alone."""

    def __init__(self, plain_small, plain_large, sanitized_small, tiny,
                 misses, small, large):
        """Each of the runs as (yours, the project's) guarded figures
        (runs.call_times), tiny the run of the small list and the
        short text, misses that of the large list and words it lacks;
        small and large, the lists' words."""
        self.small, self.large = small, large
        # A run of a few words, as the tests make thousands of: whatever
        # its load and check cost whatever the list.
        self.tiny = sum(t[1] for t in tiny[0].values())

        def figures(times):
            calls, total, _ = times.get("check", (0, 0.0, 0.0))
            return (max(times.get("load", (0, 0.0, 0.0))[1], 1e-6),
                    max(total / calls if calls else 0.0, 1e-9))

        mine = [figures(t[0]) for t in (plain_small, plain_large,
                                        sanitized_small)]
        theirs = [figures(t[1]) for t in (plain_small, plain_large,
                                          sanitized_small)]
        ratio = math.log(large / small)
        # How load and check a word grow with the list: linear at least
        # for load, never faster than cubic.
        self.load_growth = min(3.0, max(1.0, math.log(
            mine[1][0] / mine[0][0]) / ratio))
        self.word_growth = min(2.0, max(0.0, math.log(
            mine[1][1] / mine[0][1]) / ratio))
        self.mine = {"plain": mine[0], "sanitized": mine[2]}
        self.miss = figures(misses[0])[1]
        self.large_plain = mine[1]
        self.theirs_large = theirs[1]
        self.theirs_sanitized = theirs[2]

    def load(self, build, words):
        """Seconds of load of a list of that many words in the build."""
        if build == "plain" and words == self.large:
            return self.large_plain[0]
        return self.mine[build][0] * (words / self.small) ** self.load_growth

    def word(self, build, words):
        """Seconds of check a word on a list of that many words."""
        if build == "plain" and words == self.large:
            return self.large_plain[1]
        return self.mine[build][1] * (max(words, self.small) / self.small) \
            ** self.word_growth

    def tiny_run(self, build):
        """Seconds of the four operations on a few words in the build."""
        scale = self.mine[build][0] / self.mine["plain"][0]
        return self.tiny * scale

    def slower(self, build="plain"):
        """How many times slower than the project's on the large list, the
        worse of load and check a word; 1 at least."""
        if build == "plain":
            mine, theirs = self.large_plain, self.theirs_large
        else:
            mine, theirs = self.mine[build], self.theirs_sanitized
        return max(1.0, mine[0] / theirs[0], mine[1] / theirs[1])

    def seconds(self, build, words, text, times=1.0):
        """About how long a run in the build takes on a list of words and
        a text of text words, each asked times."""
        return self.load(build, words) + text * times * \
            self.word(build, words)

    def long_seconds(self, build, words, text):
        """About how long a run in the build takes on a list of words, longer
        than the large one, and a text of text words, half of them
        misses."""
        longer = (words / self.large) ** self.word_growth
        scale = self.mine[build][1] / self.mine["plain"][1]
        word = max(self.large_plain[1], self.miss) * longer * scale
        return self.load(build, words) + text * word

    def list_fitting(self, build, seconds):
        """The most words of the large list whose load in the build takes
        at most seconds; all of them when the whole does."""
        if self.load(build, self.large) <= seconds:
            return self.large
        words = self.small * (seconds / self.mine[build][0]) ** \
            (1 / self.load_growth)
        return max(PROBE_LIST_WORDS // 4, min(self.large, int(words)))

    def timing_fitting(self, total, seconds, rounds, each_round):
        """The most words of total that the timing's rounds, each of
        each_round runs of the source's programs over the text, can time
        within seconds."""
        # The rounds and the warm-up before them.
        runs = (rounds + 1) * each_round
        each = runs * self.large_plain[1]
        fixed = runs * self.large_plain[0]
        return total if each * total + fixed <= seconds else \
            max(PROBE_WORDS // 4, int((seconds - fixed) / each))

    def words(self):
        """The pace in words, where it is far from the project's."""
        said = []
        mine, theirs = self.large_plain, self.theirs_large
        for what, yours, project in (("check", mine[1], theirs[1]),
                                     ("load", mine[0], theirs[0])):
            if yours / project >= 2:
                said.append(f"{what} {yours / project:.0f} times the "
                            "project's time" + (" a word" if what == "check"
                                                else ""))
        return ", ".join(said)


def fitting(cost, total, seconds):
    """The most words of a text of total words, 1/4 of the probe's at
    least, for which cost(words) is at most seconds."""
    if cost(total) <= seconds:
        return total
    low, high = PROBE_WORDS // 4, total
    while high - low > 100:
        middle = (low + high) // 2
        low, high = (middle, high) if cost(middle) <= seconds else \
            (low, middle)
    return low


def first_lines(folder, path, words):
    """The lines of the file at path that hold its first words words, in a
    file of folder."""
    with open(path, "rb") as f:
        data = f.read()
    kept = b"".join(data.splitlines(keepends=True)[:words])
    return write(os.path.join(folder, f"{os.path.basename(path)}-{words}"),
                 kept)
