#!/usr/bin/env python3
"""Prints what a snapshot shows, whatever encoder wrote it: the size, the
palette entries and a digest of the colour indices of an 8-bit palette PNG.
Two snapshots of the same pixels print the same line.

    png_pixels.py FILE.png...      (one line a file, in the order given)
"""
import hashlib
import itertools
import struct
import sys
import zlib


def read_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError("bad CRC in " + kind.decode("latin-1"))
        yield kind, body
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    header, palette, compressed = None, b"", b""
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 3 or interlace != 0:
        raise ValueError("not an 8-bit palette picture without interlacing")
    raw = zlib.decompress(compressed)
    rows, previous, pos = [], bytearray(width), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + width])
        pos += 1 + width
        # None, Sub and Up a row at a time; Average and Paeth pixel by pixel.
        if kind == 1:
            line = bytearray(itertools.accumulate(line, lambda a, b: (a + b) & 0xFF))
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind in (3, 4):
            for x in range(width):
                left = line[x - 1] if x > 0 else 0
                up = previous[x]
                corner = previous[x - 1] if x > 0 else 0
                add = (left + up) // 2 if kind == 3 else paeth(left, up, corner)
                line[x] = (line[x] + add) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown filter {kind}")
        rows.append(bytes(line))
        previous = line
    return width, height, palette, b"".join(rows)


if __name__ == "__main__":
    for path in sys.argv[1:]:
        width, height, palette, indices = pixels(path)
        print(width, height, palette.hex(), hashlib.sha256(indices).hexdigest())
