#!/usr/bin/env python3
"""Checks that the texts of a build that compiles converted copies of the
sources (cp949_literals.py) are byte for byte those of a GCC build: every
copy the build compiled is compiled by GCC as it is, every original by GCC
with its own -fexec-charset=CP949, each with the build's defines and
include directories and without debug information, and the two objects
must be identical.  An object holds every literal of its source, so any
character converted differently, or a literal left out or wrongly taken
in, shows.

The unit tests' sources are left out of that: their assertions keep the
spelling of the expression they check for the failure message (#x in a
macro), and a copy spells a literal as escapes.  Every character of every
literal, theirs included, is also converted by the system's iconv program
(glibc's, the converter GCC uses) and must give the bytes Python's codec
gave.

    cp949_literals_check.py BUILD_DIR SOURCE_ROOT [GXX]

Exits with 77 (skipped) when GXX (default g++) is not a GCC that makes
CP949 literals.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp949_literals  # noqa: E402

SKIP = 77
CP949 = ["-finput-charset=UTF-8", "-fexec-charset=CP949"]


def gcc_makes_cp949(gxx):
    try:
        done = subprocess.run([gxx, *CP949, "-x", "c++", "-fsyntax-only", "-"],
                              input=b'const char* s = "\xea\xb0\x80";\n',
                              capture_output=True)
    except OSError:
        return False
    return done.returncode == 0


def kept_flags(command):
    """The language standard, defines and include directories of a compile
    command; the rest (optimisation, warnings, the C++ library) is left to
    GCC's defaults, the same on both sides."""
    args = shlex.split(command)
    flags = []
    i = 0
    while i < len(args):
        arg = args[i]
        if arg in ("-I", "-isystem", "-iquote", "-D", "-U") and i + 1 < len(args):
            flags += [arg, args[i + 1]]
            i += 1
        elif arg.startswith(("-I", "-D", "-U", "-std=")):
            flags.append(arg)
        i += 1
    return flags


def originals(flags, copies, root):
    """The flags with every directory of the copies turned back into the
    source tree's."""
    return [flag.replace(copies, root) for flag in flags]


def compile_both(gxx, copy, flags, copies, root, scratch, n):
    original = copy.replace(copies, root, 1)
    ours = os.path.join(scratch, f"{n}-copy.o")
    theirs = os.path.join(scratch, f"{n}-gcc.o")
    for cmd in ([gxx, "-O0", "-w", *flags, "-c", copy, "-o", ours],
                [gxx, "-O0", "-w", *CP949, *originals(flags, copies, root),
                 "-c", original, "-o", theirs]):
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0:
            return f"{original}: GCC failed:\n{done.stderr}"
    with open(ours, "rb") as a, open(theirs, "rb") as b:
        if a.read() != b.read():
            return f"{original}: its objects differ"
    return None


def literal_characters(paths):
    """Every non-ASCII character of the ordinary literals of the files."""
    found = set()
    for path in paths:
        with open(path, encoding="utf-8", newline="") as f:
            for match in cp949_literals.TOKEN.finditer(f.read()):
                if match.group("ordinary"):
                    found.update(ch for ch in match.group() if ord(ch) >= 0x80)
    return sorted(found)


def codec_disagreements(characters):
    """The characters that Python's CP949 codec and iconv convert apart."""
    text = "".join(ch + "\n" for ch in characters).encode("utf-8")
    done = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP949"], input=text,
                          capture_output=True)
    if done.returncode != 0:
        return [f"iconv refused some of them: {done.stderr.decode(errors='replace')}"]
    theirs = done.stdout.split(b"\n")
    return [f"{ch} (U+{ord(ch):04X}): Python {ch.encode('cp949').hex()}, iconv {got.hex()}"
            for ch, got in zip(characters, theirs) if ch.encode("cp949") != got]


def compiled_copies(build, copies):
    """(copy, flags) for every copy the build compiles, but the unit tests'."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    found = set()
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(copies + os.sep) and not path.endswith("_test.cpp"):
            found.add((path, tuple(kept_flags(entry["command"]))))
    return sorted(found)


def check_codec(copies, root):
    characters = literal_characters(
        os.path.join(root, os.path.relpath(os.path.join(top, name), copies))
        for top, _, names in os.walk(copies) for name in names)
    disagreements = codec_disagreements(characters)
    for line in disagreements:
        print(line, file=sys.stderr)
    print(f"{len(characters)} characters in literals: Python's CP949 codec and "
          f"iconv {'disagree' if disagreements else 'agree'}")
    return not disagreements


def check_objects(gxx, jobs, copies, root):
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(4) as pool:
        failures = [f for f in pool.map(
            lambda n: compile_both(gxx, jobs[n][0], list(jobs[n][1]), copies, root, scratch, n),
            range(len(jobs))) if f]
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(jobs) - len(failures)} of {len(jobs)} sources: "
          "the same object from the copy as from GCC's CP949 build")
    return not failures


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: cp949_literals_check.py BUILD_DIR SOURCE_ROOT [GXX]")
    build, root = (os.path.realpath(p) for p in sys.argv[1:3])
    gxx = sys.argv[3] if len(sys.argv) == 4 else "g++"
    if not gcc_makes_cp949(gxx):
        print(f"{gxx} is no GCC that makes CP949 literals: nothing to compare with")
        return SKIP
    copies = os.path.join(build, "cp949")
    jobs = compiled_copies(build, copies)
    if not jobs:
        print(f"no copies among the commands of {build}", file=sys.stderr)
        return 1
    codec_ok = check_codec(copies, root)
    objects_ok = check_objects(gxx, jobs, copies, root)
    return 0 if codec_ok and objects_ok else 1


if __name__ == "__main__":
    sys.exit(main())
