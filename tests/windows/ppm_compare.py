#!/usr/bin/env python3
"""ppm_compare.py A.ppm B.ppm: exits 0 when the two binary PPMs (P6, 8 bits)
are identical; otherwise prints how many pixels differ and where, and exits 1
(2 for a file that is not such a PPM)."""
import sys

from ppm import read_ppm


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
