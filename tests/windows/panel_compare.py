#!/usr/bin/env python3
"""panel_compare.py OURS.ppm THEIRS.ppm ICS TOLERANCE: compares two pictures
of one panel. ICS lists the instruments, one a line: "id x y width height
hasText" of the window, then "x y width height" of its client area. Outside
every instrument the pictures must be identical, and so must the client area
of every instrument that draws no text; in one that draws text at most
TOLERANCE (a fraction of its client pixels) may differ, as two font engines
draw the text. The non-client part of a window (its scroll bars) is drawn by
the system in the system's own look: it is reported, not compared. Prints one
line per instrument that differs and exits 1 when any comparison fails (2 for
bad input)."""
import sys

from ppm import read_ppm


def main():
    try:
        wa, ha, a = read_ppm(sys.argv[1])
        wb, hb, b = read_ppm(sys.argv[2])
        ics = [tuple(int(f) for f in line.split()) for line in open(sys.argv[3]) if line.strip()]
        tolerance = float(sys.argv[4])
        if any(len(ic) != 10 for ic in ics):
            raise ValueError(f'{sys.argv[3]}: a line is not "id x y w h hasText cx cy cw ch"')
    except (OSError, ValueError, IndexError) as e:
        print(e)
        return 2
    if (wa, ha) != (wb, hb):
        print(f'sizes differ: {wa} x {ha} and {wb} x {hb}')
        return 1
    # Each pixel's owner: (id, True) in a client area, (id, False) in a frame.
    owner = [None] * (wa * ha)
    for ic in ics:
        ident, x, y, w, h, _, cx, cy, cw, ch = ic
        for yy in range(max(y, 0), min(y + h, ha)):
            for xx in range(max(x, 0), min(x + w, wa)):
                inside = cx <= xx < cx + cw and cy <= yy < cy + ch
                owner[yy * wa + xx] = (ident, inside)
    differing, frames = {}, {}
    for i in range(wa * ha):
        if a[3 * i:3 * i + 3] != b[3 * i:3 * i + 3]:
            if owner[i] is None:
                differing[None] = differing.get(None, 0) + 1
            elif owner[i][1]:
                differing[owner[i][0]] = differing.get(owner[i][0], 0) + 1
            else:
                frames[owner[i][0]] = frames.get(owner[i][0], 0) + 1
    failed = False
    if None in differing:
        print(f'outside the instruments: {differing[None]} pixels differ')
        failed = True
    for ic in ics:
        ident, has_text, cw, ch = ic[0], ic[5], ic[8], ic[9]
        if frames.get(ident):
            print(f'IC {ident}: {frames[ident]} pixels of the system-drawn frame differ')
        n = differing.get(ident, 0)
        if not n:
            continue
        share = n / max(cw * ch, 1)
        ok = has_text and share <= tolerance
        print(f'IC {ident}: {n} of {cw * ch} client pixels differ ({share:.2%})'
              + ('' if ok else ' - too many' if has_text else ' - it draws no text'))
        failed = failed or not ok
    return 1 if failed else 0


sys.exit(main())
