#!/usr/bin/env python3
"""dpi_compare.py AT96.ppm AT144.ppm ICS: the panel drawn at 96 and at 144
dots per inch must be the same picture, pixel for pixel, but for the
instruments whose look is the system's own control and grows with the
resolution (the Grid's scroll bars, the drop list's button, the scroll bar,
the edit box's margins), which are left out. ICS lists the instruments of
the 96 run, one a line: "id x y width height ..." of the window. Prints what
differs; exits 1 when anything else does (2 for bad input)."""
import sys

from ppm import read_ppm

SYSTEM_DRAWN = {14: 'ScrollBar', 21: 'Gird', 22: 'COMBOX', 23: 'EDIT'}


def main():
    try:
        wa, ha, a = read_ppm(sys.argv[1])
        wb, hb, b = read_ppm(sys.argv[2])
        ics = [tuple(int(f) for f in line.split()[:5]) for line in open(sys.argv[3]) if line.strip()]
    except (OSError, ValueError, IndexError) as e:
        print(e)
        return 2
    if (wa, ha) != (wb, hb):
        print(f'sizes differ: {wa} x {ha} and {wb} x {hb}')
        return 1
    left_out = [False] * (wa * ha)
    owner = [None] * (wa * ha)
    for ident, x, y, w, h in ics:
        for yy in range(max(y, 0), min(y + h, ha)):
            for xx in range(max(x, 0), min(x + w, wa)):
                owner[yy * wa + xx] = ident
                if ident in SYSTEM_DRAWN:
                    left_out[yy * wa + xx] = True
    differing, system = {}, {}
    for i in range(wa * ha):
        if a[3 * i:3 * i + 3] != b[3 * i:3 * i + 3]:
            table = system if left_out[i] else differing
            table[owner[i]] = table.get(owner[i], 0) + 1
    for ident, n in sorted(system.items()):
        print(f'{SYSTEM_DRAWN[ident]} {ident}: {n} pixels differ (the system\'s look, left out)')
    for ident, n in sorted(differing.items(), key=lambda kv: (kv[0] is None, kv[0] or 0)):
        print(f'{"outside the instruments" if ident is None else f"instrument {ident}"}: '
              f'{n} pixels differ at 144 dots per inch')
    return 1 if differing else 0


if __name__ == '__main__':
    sys.exit(main())
