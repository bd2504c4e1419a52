#!/usr/bin/env python3
"""ppm_compare.py A.ppm B.ppm: exits 0 when the two binary PPMs (P6, 8 bits)
are identical; otherwise prints how many pixels differ and where, and exits 1
(2 for a file that is not such a PPM)."""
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
        (wa, ha, a), (wb, hb, b) = read_ppm(sys.argv[1]), read_ppm(sys.argv[2])
    except (OSError, ValueError, IndexError) as e:
        print(e)
        return 2
    if (wa, ha) != (wb, hb):
        print(f'sizes differ: {wa} x {ha} and {wb} x {hb}')
        return 1
    if a == b:
        return 0
    diff = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    xs, ys = [i % wa for i in diff], [i // wa for i in diff]
    print(f'{len(diff)} pixels differ of {wa} x {ha}, '
          f'within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}')
    return 1


sys.exit(main())
