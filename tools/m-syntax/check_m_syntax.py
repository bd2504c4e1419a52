#!/usr/bin/env python3
"""Flags the Octave-only syntax that MATLAB rejects in .m files.

    check_m_syntax.py FILE_OR_FOLDER...

Checks .m files, and the ```matlab blocks of .md files (the reference's
examples). Prints file:line: rule: text for each finding and exits 1 when
there is any.
The rules are the constructs MATLAB refuses to parse or to run: '#'
comments, Octave's block ends (endif, endfunction, end_try_catch, ...),
'!' and '!=' for not, '+=' and its kin, '++'/'--', '**', unwind_protect
and do/until, functions MATLAB does not have (printf, puts, fputs, fdisp,
print_usage, rows, columns), indexing a call's result directly (f(x)(2)),
and functions defined inside a script (MATLAB wants them at the end of
the file, Octave before their use: no place suits both). One rule is
ours: a double-quoted literal is a string object in MATLAB, not a char
row, and the gateway takes char rows, so text is written in single quotes.
"""
import os
import re
import sys

BLOCK_ENDS = ("endfunction endif endwhile endfor endparfor endswitch end_try_catch "
              "end_unwind_protect unwind_protect unwind_protect_cleanup endclassdef "
              "endmethods endproperties endevents endenumeration").split()
OCTAVE_FUNCTIONS = "printf puts fputs fdisp print_usage rows columns".split()

RULES = [
    ("octave-block-end", re.compile(r"(?<![\w.])(" + "|".join(BLOCK_ENDS) + r")\b")),
    ("do-until", re.compile(r"^\s*(do\s*(;|,|$)|until\b)")),
    ("not-bang", re.compile(r"!")),
    ("compound-assignment", re.compile(r"(?<![=<>~!+\-*/^|&])(\+|-|\*|/|\^|\||&)=(?!=)")),
    ("increment", re.compile(r"\+\+|--")),
    ("power-star-star", re.compile(r"\*\*")),
    # Called (a name followed by arguments, or alone as a statement).
    ("octave-function", re.compile(r"(?<![\w.])(" + "|".join(OCTAVE_FUNCTIONS) + r")\s*(\(|;|$)")),
    ("chained-index", re.compile(r"[)\]]\(")),
]


def split_code(line, in_brackets_depth):
    """Returns (code, findings, depth): the line with string contents
    replaced by placeholders and comments removed, plus findings about
    quotes and '#' comments."""
    findings = []
    out = []
    i = 0
    n = len(line)
    depth = in_brackets_depth
    prev = ""  # the last character of code before i, spaces included
    while i < n:
        c = line[i]
        if c in "%":
            break
        if c == "#":
            findings.append("hash-comment")
            break
        if line.startswith("...", i):
            break  # the rest of the line is a comment
        if c == '"':
            findings.append("double-quoted-text")
            j = i + 1
            while j < n:
                if line[j] == "\\":
                    j += 2
                    continue
                if line[j] == '"':
                    if j + 1 < n and line[j + 1] == '"':
                        j += 2
                        continue
                    break
                j += 1
            out.append('"s"')
            i = j + 1
            prev = '"'
            continue
        if c == "'":
            transpose = prev != "" and (prev.isalnum() or prev in "_)]}'.\"")
            if not transpose:
                j = i + 1
                while j < n:
                    if line[j] == "'":
                        if j + 1 < n and line[j + 1] == "'":
                            j += 2
                            continue
                        break
                    j += 1
                out.append("'s'")
                i = j + 1
                prev = "'"
                continue
        if c in "[{":
            depth += 1
        elif c in "]}":
            depth = max(0, depth - 1)
        out.append(c)
        prev = c
        i += 1
    return "".join(out), findings, depth


def is_code_start(code):
    return code.strip() != ""


def check_text(text):
    """Returns [(line_number, rule, line)] for the text of one .m file."""
    results = []
    in_block_comment = False
    depth = 0
    first_word = None
    for number, raw in enumerate(text.splitlines(), 1):
        stripped = raw.strip()
        if in_block_comment:
            if stripped in ("%}", "#}"):
                in_block_comment = False
            continue
        if stripped in ("%{", "#{"):
            if stripped == "#{":
                results.append((number, "hash-comment", raw))
            in_block_comment = True
            continue
        code, findings, depth = split_code(raw, depth)
        for f in findings:
            results.append((number, f, raw))
        for name, pattern in RULES:
            if pattern.search(code):
                results.append((number, name, raw))
        if is_code_start(code):
            word = re.match(r"\s*(\w*)", code).group(1)
            if first_word is None:
                first_word = word
            elif first_word not in ("function", "classdef") and word == "function":
                results.append((number, "function-in-script", raw))
    return results


def markdown_blocks(text):
    """Returns [(first line number, block text)] of the ```matlab blocks."""
    blocks = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        if lines[i].strip() == "```matlab":
            j = i + 1
            while j < len(lines) and lines[j].strip() != "```":
                j += 1
            blocks.append((i + 2, "\n".join(lines[i + 1:j]) + "\n"))
            i = j
        i += 1
    return blocks


def check_file(path, text):
    if not path.endswith(".md"):
        return check_text(text)
    results = []
    for first, block in markdown_blocks(text):
        for number, rule, line in check_text(block):
            results.append((first + number - 1, rule, line))
    return results


def m_files(paths):
    for p in paths:
        if os.path.isdir(p):
            for root, dirs, files in os.walk(p):
                dirs.sort()
                for f in sorted(files):
                    if f.endswith(".m") or f.endswith(".md"):
                        yield os.path.join(root, f)
        else:
            yield p


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    bad = 0
    count = 0
    for path in m_files(argv[1:]):
        count += 1
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, rule, line in check_file(path, f.read()):
                print(f"{path}:{number}: {rule}: {line.strip()}")
                bad += 1
    if bad:
        print(f"{bad} finding(s) of Octave-only syntax in {count} file(s)", file=sys.stderr)
        return 1
    print(f"{count} file(s): no Octave-only syntax")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
