"""The judge's processes as /proc shows them: the members of a session and
the judge's own children, each stopped when the judge is done with them,
whether one is alive, the signal a status tells of, a command run in a
session of its own with its output followed line by line, and the
processors the judge may run on."""

import os
import signal
import subprocess

from pylib.tree import ROOT


def stat(pid):
    """The name of process pid and the fields of /proc/PID/stat after it
    (state, ppid, pgrp, session, ...), or None once it has gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            line = f.read()
    except OSError:
        return None
    # The name is in parentheses and may hold any byte, a ")" too.
    name = line[line.find(b"(") + 1:line.rfind(b")")].decode(
        errors="replace")
    return name, line[line.rfind(b")") + 2:].split()


def running():
    """The ids, name and stat fields of every process there is now."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            found = stat(entry)
            if found is not None:
                yield int(entry), found[0], found[1]


def session_members(sid):
    """The processes of session sid that still run, as (pid, name)."""
    # A zombie has ended, as guarded_check.cc's alive tells too.
    return [(pid, name) for pid, name, fields in running()
            if int(fields[3]) == sid and fields[0] != b"Z"]


def kill_session(sid):
    for pid, _ in session_members(sid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def reap():
    """Stops what is left of the judge's children: orphans of the runs."""
    for pid, _, fields in running():
        if int(fields[1]) != os.getpid():
            continue
        try:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def signal_name(status):
    """The name of the signal that status, 128 plus its number, tells of,
    or None for a status of exit."""
    if status > 128:
        try:
            return signal.Signals(status - 128).name
        except ValueError:
            pass
    return None


def followed(argv, on_line, env=None, started=None):
    """Runs argv from the root of the clone in a session of its own,
    handing on_line each line of its output as it comes, and started the
    child once it runs.  Its exit status and its whole output."""
    lines = []
    with subprocess.Popen(argv, cwd=ROOT, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True,
                          errors="replace", start_new_session=True) as child:
        if started:
            started(child)
        for line in child.stdout:
            lines.append(line)
            on_line(line)
    return child.returncode, "".join(lines)


# The processors that this process may run on, which taskset may make fewer
# than the machine's.
PROCESSORS = len(os.sched_getaffinity(0))
