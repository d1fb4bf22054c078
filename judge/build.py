"""The judge's builds: each preset configured in build-judge/ with the
copies of the sources as SPELLER_DICTIONARIES and built, the project's
programs first, then each source's, a source that fails being left out
with its row saying why; and the environment of a preset's tests."""

import functools
import os
import re
import subprocess

from paths import BUILDS, HOME, ROOT
from processes import followed
from progress import Progress, tail


class BuildFailed(Exception):
    """The project's own parts of a build could not be made; the message
    says why."""


def build(preset, sources):
    """Configures and builds the preset in the judge's folder with the
    sources: the project's programs, and each source's, which a source that
    fails leaves out, its row saying why: the build's paths and tests, or
    BuildFailed when the project's own parts could not be built."""
    folder = os.path.join(HOME, preset)
    b = {"folder": folder, "name": dict(BUILDS)[preset]}
    b["timed"], b["untimed"] = program(b, "timed"), program(b, "untimed")
    log = configure(preset, folder, sources)
    if log is not None:
        raise BuildFailed(f"the {preset} build could not be configured:\n"
                          f"{log}")
    log = cmake_build(folder, ["speller", "speller_timing_off",
                               "guarded_check", "op_times",
                               "fault_injection"])
    if log is not None:
        raise BuildFailed("the project's own programs did not build:\n"
                          + tail(log, 30))
    mine = [t for s in sources for t in targets(s)]
    failed = []
    # Each source's targets again when one failed, which are nothing to
    # do for a source that built and its errors for one that did not.
    if mine and cmake_build(folder, mine, keep_going=True) is not None:
        for s in sources:
            log = cmake_build(folder, targets(s))
            if log is None:
                continue
            failed.append(s)
            s.built = False
            s.log.append((f"the {preset} build", log))
            s.breaks("build", "\n".join(build_errors(log, s)),
                     f"the {preset} build", log)
    if failed:
        log = configure(preset, folder, [s for s in sources if s.built])
        if log is not None:
            raise BuildFailed(f"the {preset} build could not be configured:\n"
                          f"{log}")
    log = cmake_build(folder, ["speller_tests"])
    if log is not None:
        raise BuildFailed(f"the tests did not build:\n{tail(log, 30)}")
    # ctest lists the tests of a program built anew when it first runs;
    # the ctests that run at once later would each write those lists, over
    # one another.
    listed = subprocess.run(["ctest", "--test-dir", folder, "-N"], cwd=ROOT,
                            stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    b["tests"] = re.findall(r"^ +Test +#\d+: (\S+)$", listed.stdout, re.M)
    b["costs"] = test_costs(folder)
    return b


def test_costs(folder):
    """The seconds that each test took when it last ran in the build, as
    ctest keeps them for its own order, by name."""
    costs = {}
    try:
        with open(os.path.join(folder, "Testing", "Temporary",
                               "CTestCostData.txt")) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 3:
                    try:
                        costs[fields[0]] = float(fields[2])
                    except ValueError:
                        pass
    except OSError:
        pass
    return costs


# The programs of each dictionary, by kind: each one's folder of the build
# and its name, STEM standing for a source's stem where it has one, as
# speller/CMakeLists.txt and judge/CMakeLists.txt name them.
PROGRAMS = {"timed": ("speller", "speller", "speller_STEM"),
            "untimed": ("speller", "speller_timing_off",
                        "speller_STEM_timing_off"),
            "guarded": ("judge", "guarded_check", "guarded_check_STEM"),
            "op_times": ("judge", "op_times", "op_times_STEM")}


def program(b, kind, stem=None):
    """The path in build b of the program of the kind (PROGRAMS) built
    with the source of stem, or with the project's dictionary."""
    folder, project, own = PROGRAMS[kind]
    name = project if stem is None else own.replace("STEM", stem)
    return os.path.join(b["folder"], folder, name)


def targets(s):
    return [os.path.basename(program({"folder": ""}, kind, s.stem))
            for kind in PROGRAMS]


def configure(preset, folder, sources):
    copies = ";".join(s.copy for s in sources)
    # Keyed by the copy's own stem, which the build reads before it
    # numbers one that is taken.
    headers = [f"-DSPELLER_DICTIONARY_HEADERS_"
               f"{os.path.splitext(os.path.basename(s.copy))[0]}={s.headers}"
               for s in sources]
    done = subprocess.run(
        ["cmake", "--preset", preset, "-B", folder, "-DREQUIRE_TEST_TOOLS=OFF",
         f"-DSPELLER_DICTIONARIES={copies}", *headers],
        cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        return tail(done.stdout, 30)
    # The build names a source's programs by another stem where its own is
    # taken by the project's.
    with open(os.path.join(folder, "dictionary_stems.txt")) as f:
        stems = dict(line.rstrip("\n").split("\t") for line in f if line)
    for s in sources:
        s.stem = stems.get(s.copy, s.stem)
    return None


def cmake_build(folder, names, keep_going=False):
    argv = ["cmake", "--build", folder, "--target", *names]
    if keep_going:
        argv += ["--", "-k", "0"]
    progress = Progress()

    def counted(line):
        m = re.match(r"^\[(\d+)/(\d+)\] ", line)
        if m:
            progress.count("built", int(m.group(1)), int(m.group(2)))

    status, out = followed(argv, counted)
    return None if status == 0 else out


def build_errors(log, s):
    """What a failed build says of its failure: the compiler's and the
    linker's error lines, the copy's path given back as the source's."""
    lines = [line.replace(s.copy, s.given) for line in log.splitlines()
             if re.search(r"\berror\b|multiple definition|undefined "
                          r"reference", line) and "ninja:" not in line]
    lines = list(dict.fromkeys(lines))
    return [line[:300] for line in lines[:6]] or tail(log, 10).splitlines()


@functools.cache
def test_environment(name):
    """The environment of the test preset name, with that of the presets it
    inherits, as cmake/preset.cmake reads it."""
    done = subprocess.run(
        ["cmake", f"-DPRESET={name}", "-DKIND=testPresets",
         "-DFIELD=environment", "-P",
         os.path.join(ROOT, "cmake", "preset.cmake")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        check=True)
    return dict(line.split("=", 1) for line in done.stdout.splitlines()
                if "=" in line)


def build_kind(b):
    return "plain" if b["name"] == "plain" else "sanitized"
