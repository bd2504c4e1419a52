#!/usr/bin/env python3
"""Compiles every translation unit of a build with clang as well.

    check_clang.py BUILD_DIR [CLANG++]

Reads BUILD_DIR/compile_commands.json (the GCC build's own commands: the
same files, include folders, definitions and language standard) and runs
each through clang++ -fsyntax-only -Wall -Wextra -Werror: clang's parser,
semantic checks and warnings, without code generation, which costs about a
third of a compile. Prints each failing file with clang's messages and exits
1 when there is any.

A unit that passed is not checked again while its command and every file it
read (clang's own dependency list) stay as they were: the record is kept in
BUILD_DIR/clang-check/, so a rerun after a small change checks only what the
change reaches.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

# Options of the GCC build that clang does not take or that only steer code
# generation; -o and its operand go as well (nothing is written).
DROPPED = {"-c", "-g", "-Wno-maybe-uninitialized"}
DROPPED_PREFIXES = ("-O",)
# Checks run at once; a 2-core machine gets 2.
MAX_JOBS = 4


def clang_arguments(command):
    args = shlex.split(command)[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a not in DROPPED and not a.startswith(DROPPED_PREFIXES):
            out.append(a)
    return out


def dependency_files(depfile):
    with open(depfile, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, deps = text.partition(": ")
    return shlex.split(deps.replace("\\ ", "\0"))


def fingerprint(args, files):
    h = hashlib.sha256("\0".join(args).encode())
    for path in files:
        try:
            st = os.stat(path)
        except OSError:
            return None  # a file is gone: check again
        h.update(f"\0{path}\0{st.st_mtime_ns}\0{st.st_size}".encode())
    return h.hexdigest()


def check(clang, entry, record_dir):
    args = clang_arguments(entry["command"])
    key = hashlib.sha256("\0".join([entry["file"]] + args).encode()).hexdigest()[:24]
    record = os.path.join(record_dir, key + ".json")
    try:
        with open(record, encoding="utf-8") as f:
            old = json.load(f)
        if fingerprint(args, old["files"]) == old["fingerprint"]:
            return entry["file"], True, ""
    except (OSError, ValueError, KeyError):
        pass
    depfile = os.path.join(record_dir, key + ".d")
    p = subprocess.run([clang, "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-MD", "-MF",
                        depfile, "-MT", "unit"] + args,
                       cwd=entry["directory"], capture_output=True, text=True)
    if p.returncode != 0:
        return entry["file"], False, p.stderr
    files = [os.path.join(entry["directory"], f) for f in dependency_files(depfile)]
    with open(record, "w", encoding="utf-8") as f:
        json.dump({"fingerprint": fingerprint(args, files), "files": files}, f)
    return entry["file"], True, ""


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    clang = sys.argv[2] if len(sys.argv) == 3 else "clang++"
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    # A file built into two targets with the same flags is checked once.
    unique = {}
    for e in entries:
        unique.setdefault((e["file"], tuple(clang_arguments(e["command"]))), e)
    record_dir = os.path.join(build, "clang-check")
    os.makedirs(record_dir, exist_ok=True)
    jobs = max(1, min(MAX_JOBS, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda e: check(clang, e, record_dir), unique.values()))
    failed = [(path, err) for path, ok, err in results if not ok]
    for path, err in failed:
        print(f"{path}: clang reports:\n{err}")
    print(f"{len(results)} units, {len(failed)} with clang errors or warnings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
