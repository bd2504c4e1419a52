#!/usr/bin/env python3
"""panel_compare.py OURS.ppm THEIRS.ppm ICS TOLERANCE: compares two pictures
of one panel. ICS lists the instruments, one a line: "id x y width height
hasText". Outside every instrument the pictures must be identical, and so
must every instrument that draws no text; in one that draws text at most
TOLERANCE (a fraction of its pixels) may differ, as two font engines draw the
text. Prints one line per instrument that differs and exits 1 when any
comparison fails (2 for bad input)."""
import sys


def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while pos < len(data) and data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        if start == pos:
            raise ValueError(f'{path}: truncated header')
        fields.append(data[start:pos])
    if fields[0] != b'P6' or fields[3] != b'255':
        raise ValueError(f'{path}: not an 8-bit P6 PPM')
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + 3 * w * h]
    if len(pixels) != 3 * w * h:
        raise ValueError(f'{path}: truncated pixels')
    return w, h, pixels


def main():
    try:
        wa, ha, a = read_ppm(sys.argv[1])
        wb, hb, b = read_ppm(sys.argv[2])
        ics = [tuple(int(f) for f in line.split()) for line in open(sys.argv[3]) if line.strip()]
        tolerance = float(sys.argv[4])
        if any(len(ic) != 6 for ic in ics):
            raise ValueError(f'{sys.argv[3]}: a line is not "id x y width height hasText"')
    except (OSError, ValueError, IndexError) as e:
        print(e)
        return 2
    if (wa, ha) != (wb, hb):
        print(f'sizes differ: {wa} x {ha} and {wb} x {hb}')
        return 1
    owner = [None] * (wa * ha)
    for ic in ics:
        _, x, y, w, h, _ = ic
        for yy in range(max(y, 0), min(y + h, ha)):
            for xx in range(max(x, 0), min(x + w, wa)):
                owner[yy * wa + xx] = ic
    differing = {}
    for i in range(wa * ha):
        if a[3 * i:3 * i + 3] != b[3 * i:3 * i + 3]:
            key = owner[i][0] if owner[i] else None
            differing[key] = differing.get(key, 0) + 1
    failed = False
    if None in differing:
        print(f'outside the instruments: {differing[None]} pixels differ')
        failed = True
    for ic in ics:
        ident, _, _, w, h, has_text = ic
        n = differing.get(ident, 0)
        if not n:
            continue
        share = n / (w * h)
        ok = has_text and share <= tolerance
        print(f'IC {ident}: {n} of {w * h} pixels differ ({share:.2%})'
              + ('' if ok else ' - too many' if has_text else ' - it draws no text'))
        failed = failed or not ok
    return 1 if failed else 0


sys.exit(main())
