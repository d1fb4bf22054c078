"""A run of a source's speller under strace, for what the other runs
cannot see: the files it writes anywhere and the processes it starts."""

import os
import re
import shutil
import tempfile

import build
from paths import LARGE, SHORT
from runs import run_bounded

# strace's run, of the short text, takes a moment for any dictionary that
# the pace let through; its bound is for one gone wrong.
TRACE_SECONDS = 60


def trace(s, plain):
    """The system calls of one run under strace, for the files it writes
    anywhere and the processes it starts: its lines, or None when strace
    is missing."""
    if shutil.which("strace") is None:
        return None
    with tempfile.TemporaryDirectory(prefix="judge-trace-") as folder:
        trace_file = os.path.join(folder, "trace")
        program = build.program(plain, "untimed", s.stem)
        run_bounded(
            ["strace", "-f", "-qq", "-o", trace_file, "-e",
             "trace=%file,%process", program, LARGE, SHORT],
            TRACE_SECONDS, cwd=folder)
        with open(trace_file, errors="replace") as f:
            return f.read().splitlines()


def traced(s, lines):
    """The rows of what the run under strace did: files written, processes
    started."""
    if lines is None:
        s.log.append(("strace", "not installed: files written outside the "
                      "working folder were not looked for"))
        return
    done = []
    for line in lines:
        call = re.match(r"\d+ +(\w+)\((.*)\) += (-?\d+)", line)
        if not call or call.group(3).startswith("-"):
            continue
        name, arguments = call.group(1), call.group(2)
        if name in ("fork", "vfork", "clone", "clone3"):
            # A thread is no process: whether one is left running is for
            # the guarded run to tell, when unload has returned.
            if "CLONE_THREAD" not in arguments:
                done.append("started a process")
        elif name in ("open", "openat", "creat") and (
                name == "creat" or re.search(r"O_WRONLY|O_RDWR|O_CREAT",
                                             arguments)):
            path = re.search(r'"([^"]*)"', arguments)
            done.append(f"opened {path.group(1) if path else '?'} to write")
        elif name in ("mkdir", "mkdirat", "unlink", "unlinkat", "rename",
                      "renameat", "renameat2", "link", "linkat", "symlink",
                      "symlinkat", "truncate", "chmod", "fchmodat"):
            done.append(f"{name}({arguments[:60]})")
    if done:
        unique = list(dict.fromkeys(done))
        s.breaks("leaves", "the short text on the large list, under strace: "
                 "yours " + "; ".join(unique[:4]), "a run under strace")
