#!/usr/bin/env python3
"""Checks the layers of src/ against doc/ARCHITECTURE.md.

check_layers.py TOP

The table between the markers <!-- layer-rules --> and <!-- /layer-rules -->
of TOP/doc/ARCHITECTURE.md names, for each folder of src/, the folders its
files may include besides their own. A folder not in the table follows the
nearest folder above it that is. Every #include "FOLDER/..." of every file
under src/ (an include without a folder is the file's own folder, or a
header from outside the project) must point into its own folder's rule or one the rule names; and where
both folders build a library (velmora_layer in src/CMakeLists.txt), the
including library must link the included one, directly or through the
libraries it links. Prints one line a finding; exits 1 when there is one.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|(.*)\|\s*$")


def read_rules(doc_path):
    """{folder: set of folders it may include} from the document's table."""
    text = open(doc_path, encoding="utf-8").read()
    match = re.search(r"<!-- layer-rules -->(.*?)<!-- /layer-rules -->", text, re.S)
    if not match:
        raise ValueError(f"{doc_path}: no <!-- layer-rules --> table")
    rules = {}
    for line in match.group(1).splitlines():
        row = ROW.match(line.strip())
        if row:
            rules[row.group(1)] = set(re.findall(r"`([^`]+)`", row.group(2)))
    if not rules:
        raise ValueError(f"{doc_path}: the layer table has no rows")
    return rules


def rule_of(folder, rules):
    """The folder of the table that governs folder (itself or the nearest above)."""
    while folder:
        if folder in rules:
            return folder
        folder = os.path.dirname(folder)
    return None


def read_libraries(cmake_path):
    """({folder: library}, {library: set of velmora libraries it links})."""
    text = open(cmake_path, encoding="utf-8").read()
    text = re.sub(r"#[^\n]*", "", text)
    folders, links = {}, {}
    for args in re.findall(r"velmora_layer\(([^)]*)\)", text):
        words = args.split()
        if len(words) < 2:
            continue
        folders[words[1]] = words[0]
        links[words[0]] = set(re.findall(r"velmora_\w+", " ".join(words[2:])))
    return folders, links


def reaches(library, target, links):
    seen, todo = set(), [library]
    while todo:
        lib = todo.pop()
        if lib == target:
            return True
        if lib not in seen:
            seen.add(lib)
            todo.extend(links.get(lib, ()))
    return False


def target_folder(top, src, file_dir, include):
    """The folder (relative to src/, or to TOP for files outside src/) an include names."""
    for base in (file_dir, src, top):
        path = os.path.normpath(os.path.join(base, include))
        if os.path.exists(path):
            break
    else:
        # Not in this tree (a generated file): named by its own words.
        path = os.path.normpath(os.path.join(src, include))
    rel = os.path.relpath(os.path.dirname(path), src)
    if rel.startswith(".."):
        return os.path.relpath(os.path.dirname(path), top)
    # A Win32 stand-in header sits under platform/win32/include/<folder>.
    return re.sub(r"^platform/win32/include/", "", rel) if include.startswith("platform/") else rel


def check(top):
    src = os.path.join(top, "src")
    rules = read_rules(os.path.join(top, "doc", "ARCHITECTURE.md"))
    folders, links = read_libraries(os.path.join(src, "CMakeLists.txt"))
    findings = []
    for dirpath, _, names in sorted(os.walk(src)):
        folder = os.path.relpath(dirpath, src)
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            shown = os.path.relpath(path, top)
            own = rule_of(folder, rules)
            if own is None:
                findings.append(f"{shown}: its folder src/{folder} is not in the layer table")
                continue
            text = open(path, encoding="utf-8", errors="replace").read()
            for include in INCLUDE.findall(text):
                if "/" not in include:
                    continue  # the file's own folder, or a header from outside src/
                into = target_folder(top, src, dirpath, include)
                theirs = rule_of(into, rules) or into
                if theirs != own and theirs not in rules[own]:
                    findings.append(f'{shown}: includes "{include}": {own} may not include {theirs}')
                    continue
                mine, lib = folders.get(folder), folders.get(into)
                if mine and lib and mine != lib and not reaches(mine, lib, links):
                    findings.append(f'{shown}: includes "{include}", but {mine} does not link {lib} '
                                    "(src/CMakeLists.txt)")
    return findings


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        findings = check(argv[1])
    except (OSError, ValueError) as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 2
    for f in findings:
        print(f)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
