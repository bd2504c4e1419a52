#!/usr/bin/env python3
"""Writes an input of fuzz_panel from readable operations, for the regression
inputs in fuzz/regressions/panel/:

    fuzz/panel_input.py OUT.bin add Button 1 "10,10,36,70" "11,1,1" "" "2,41120,0,2" \\
        -- value 1 0 1 -- redraw

Operations, separated by "--":
  add KEY ID P1 .. P8   addIC2Container (missing strings are empty; each < 64 bytes)
  value ID M INDEX      setICValue with FuzzInput's value table entry INDEX (1 is 1.0)
  redraw                the whole panel repainted
The bytes follow the choices fuzz_panel.cpp and fuzz_input.h make."""

import sys

KEYS = ["Button", "Arrow", "Digital", "COMBOX", "EdgeLine", "EDIT", "GeoButton", "AppButton",
        "Gird", "Image", "Knob", "RSwitch", "Font", "LAMP", "RMeter", "ScrollBar",
        "Meter", "Tempature", "DigitalMeter", "Select", "XButton", "LED", "Progress", "WaveForm"]


def ident(i):
    if not 1 <= i <= 8:
        raise SystemExit("ids are 1 .. 8")
    return bytes([1, i - 1])


def text(s):
    raw = s.encode()
    if len(raw) >= 64:
        raise SystemExit("a string takes fewer than 64 bytes: " + s)
    return bytes([3, len(raw)]) + raw + bytes([1])  # raw bytes, nothing appended


def operation(words):
    if words[0] == "add":
        key, i, strings = words[1], int(words[2]), words[3:] + [""] * (11 - len(words))
        out = bytes([0, KEYS.index(key)]) + ident(i)
        for s in strings[:8]:
            out += text(s)
        return out + bytes([0])  # p1 as given, not a picked rectangle
    if words[0] == "value":
        i, m, index = int(words[1]), int(words[2]), int(words[3])
        return bytes([1]) + ident(i) + bytes([1, m, index])
    if words[0] == "redraw":
        return bytes([13])
    raise SystemExit("unknown operation " + words[0])


def main(argv):
    out, ops, current = argv[1], [], []
    for word in argv[2:] + ["--"]:
        if word == "--":
            if current:
                ops.append(current)
            current = []
        else:
            current.append(word)
    with open(out, "wb") as f:
        f.write(b"".join(operation(op) for op in ops))


if __name__ == "__main__":
    main(sys.argv)
