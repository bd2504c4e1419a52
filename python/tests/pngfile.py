"""Reading back the PNG files the panel writes (8-bit RGB or RGBA, not
interlaced, any of PNG's five row filters), for comparing them with arrays."""

import zlib

import numpy as np


def read_png(path):
    """The picture as an array of uint8, shape (height, width, channels)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat = 8, b""
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = np.frombuffer(zlib.decompress(idat), np.uint8).reshape(height, 1 + width * channels)
    rows = []
    previous = [0] * (width * channels)
    for y in range(height):
        kind, row = raw[y, 0], raw[y, 1:].tolist()
        if kind == 0:
            line = row
        elif kind == 2:
            line = [(r + b) & 0xFF for r, b in zip(row, previous)]
        else:  # Sub, Average and Paeth depend on the pixel to the left
            line = row[:]
            for x in range(len(line)):
                a = line[x - channels] if x >= channels else 0
                b = previous[x]
                if kind == 1:
                    line[x] = (line[x] + a) & 0xFF
                elif kind == 3:
                    line[x] = (line[x] + ((a + b) >> 1)) & 0xFF
                else:
                    c = previous[x - channels] if x >= channels else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                    line[x] = (line[x] + predictor) & 0xFF
        rows.append(line)
        previous = line
    return np.array(rows, np.uint8).reshape(height, width, channels)
