#!/usr/bin/env python3
"""Draws the programs' icon and writes it as a Windows icon file.

The icon is a console window (a dark screen under a blue title bar) with
the Hangul syllable 가 on it in green: a console program that speaks
Korean.  Every shape is a rectangle or a rounded rectangle in a unit
square, drawn at each size the icon carries with several samples a pixel,
so edges stay soft.  Nothing but the standard library is used.

    icon.py OUTPUT.ico [PREVIEW.png]
"""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)

TITLE = (0x3a, 0x6e, 0xc8)
SCREEN = (0x16, 0x1e, 0x2a)
EDGE = (0x5a, 0x64, 0x73)
GLYPH = (0x5c, 0xe0, 0x7a)

# The window, its title bar and the frame around the screen.
WINDOW = (0.06, 0.10, 0.94, 0.90)
CORNER = 0.10
TITLE_BOTTOM = 0.25
FRAME = 0.035
# 가: the stroke of ㄱ (across, then down) and of ㅏ (down, with its stub).
STROKES = (
    (0.20, 0.36, 0.52, 0.45),
    (0.43, 0.36, 0.52, 0.78),
    (0.62, 0.32, 0.71, 0.84),
    (0.71, 0.54, 0.82, 0.63),
)


def in_rounded(x, y, box, r):
    left, top, right, bottom = box
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_box(x, y, box):
    left, top, right, bottom = box
    return left <= x < right and top <= y < bottom


def colour_at(x, y):
    """The colour of the point (x, y) of the unit square, or None."""
    if not in_rounded(x, y, WINDOW, CORNER):
        return None
    left, top, right, bottom = WINDOW
    if y < TITLE_BOTTOM:
        return TITLE
    screen = (left + FRAME, TITLE_BOTTOM, right - FRAME, bottom - FRAME)
    if not in_rounded(x, y, screen, CORNER - FRAME):
        return EDGE
    if any(in_box(x, y, s) for s in STROKES):
        return GLYPH
    return SCREEN


def draw(size):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    # A small image needs more samples a pixel for its few pixels to blend.
    samples = 4 if size <= 48 else 2
    step = 1.0 / (size * samples)
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = n = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px * samples + sx + 0.5) * step,
                                  (py * samples + sy + 0.5) * step)
                    if c:
                        r, g, b, n = r + c[0], g + c[1], b + c[2], n + 1
            if n:
                row.append((r // n, g // n, b // n, 255 * n // (samples * samples)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(rows):
    """A 32-bit bitmap as an icon holds it: bottom row first, twice the
    height in its header, and an AND mask after the colours."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colours + mask


def icon():
    images = []
    for size in SIZES:
        rows = draw(size)
        # Large images go as PNG, as Windows expects from 256 pixels on.
        images.append((size, png(rows) if size >= 256 else dib(rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = size if size < 256 else 0
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: icon.py OUTPUT.ico [PREVIEW.png]")
    with open(sys.argv[1], "wb") as f:
        f.write(icon())
    if len(sys.argv) == 3:
        with open(sys.argv[2], "wb") as f:
            f.write(png(draw(256)))


if __name__ == "__main__":
    main()
