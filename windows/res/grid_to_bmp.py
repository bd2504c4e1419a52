#!/usr/bin/env python3
"""grid_to_bmp.py GRID.txt OUT.bmp: writes a letter grid of res/bitmaps (one
row of letters a line, '#' lines are comments) as a 24-bit BMP, the form a
Windows module carries its bitmap resources in. The letters are those of
res/bitmaps/bitmap_resources.cpp, which reads the same grids on Linux."""
import struct
import sys

COLOURS = {
    'K': 0x000000, 'G': 0x808080, 'S': 0xC0C0C0, 'W': 0xFFFFFF, 'R': 0xFF0000,
    'L': 0x00FF00, 'B': 0x0000FF, 'Y': 0xFFFF00, 'M': 0x800000, 'N': 0x000080,
}


def main():
    rows = []
    for line in open(sys.argv[1]):
        line = line.rstrip('\r\n ')
        if not line or line.startswith('#'):
            continue
        if rows and len(line) != len(rows[0]):
            sys.exit(f'{sys.argv[1]}: rows of different lengths')
        try:
            rows.append([COLOURS[c] for c in line])
        except KeyError as e:
            sys.exit(f'{sys.argv[1]}: unknown letter {e}')
    if not rows:
        sys.exit(f'{sys.argv[1]}: no rows')
    w, h = len(rows[0]), len(rows)
    stride = (3 * w + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for c in row:
            pixels += bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
        pixels += bytes(stride - 3 * w)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0,
                              14 + len(header))
    with open(sys.argv[2], 'wb') as out:
        out.write(file_header + header + pixels)


main()
