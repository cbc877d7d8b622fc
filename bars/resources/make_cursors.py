#!/usr/bin/env python3
"""Draws the bars' cursors as the controls' cursors are drawn (controls/resources/make_cursors.py).

Dragging a command shows the arrow carrying a small toolbar button (two dots on its face); a copy
adds a plus sign beside the button, a place where it cannot drop shows a crossed circle instead of
the button. Sizing an edit item shows a double arrow across a vertical bar.
Run it from this folder after changing a shape; the .cur files it writes are kept in the repository.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "controls", "resources"))

from make_cursors import ARROW, Canvas, line, plus, write_cursor  # noqa: E402


def button(c, marks, left, top):
    """A 12 x 8 button with two dots on its face."""
    c.rect(left, top, left + 12, top + 8)
    marks |= {(left + 4, top + 4), (left + 7, top + 4)}


def drag(copy=False):
    c = Canvas()
    c.polygon(ARROW)
    marks = set()
    button(c, marks, 10, 20)
    if copy:
        c.rect(24, 19, 31, 26)
        marks |= plus(27, 22)
    return c.pixels(marks), (1, 1)


def no_drop():
    c = Canvas()
    c.polygon(ARROW)
    c.disc(19.5, 23.5, 7)
    marks = set()
    for y in range(32):
        for x in range(32):
            d = ((x + 0.5 - 19.5) ** 2 + (y + 0.5 - 23.5) ** 2) ** 0.5
            if 4.5 <= d <= 6 or (d < 5 and abs((x - 19.5) + (y - 23.5)) < 1.2):
                marks.add((x, y))
    return c.pixels(marks), (1, 1)


def edit_sizing():
    c = Canvas()
    c.polygon([(2, 16), (8, 10), (8, 22)])
    c.polygon([(30, 16), (24, 10), (24, 22)])
    c.rect(8, 15, 24, 18)
    c.rect(14, 5, 18, 28)
    marks = line(16, 6, 16, 26)
    return c.pixels(marks), (16, 16)


CURSORS = {
    "bardrag": drag(),
    "bardragcopy": drag(copy=True),
    "bardragnodrop": no_drop(),
    "bareditsizing": edit_sizing(),
}

if __name__ == "__main__":
    for name, (pixels, hotspot) in CURSORS.items():
        write_cursor(name + ".cur", pixels, hotspot)
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        # Each cursor enlarged 8 times as a PNG: black, white, and grey where it is transparent.
        import struct
        import zlib
        for name, (pixels, _) in CURSORS.items():
            rows = b""
            for y in range(32 * 8):
                rows += b"\0" + bytes(
                    v for x in range(32 * 8)
                    for v in [{0: 0, 1: 255, None: 160}[pixels.get((x // 8, y // 8))]] * 3)

            def chunk(kind, data):
                return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
            png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 2, 0, 0, 0))
            png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
            with open(os.path.join(sys.argv[2], name + ".png"), "wb") as f:
                f.write(png)
