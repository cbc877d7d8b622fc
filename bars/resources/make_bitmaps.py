#!/usr/bin/env python3
"""Draws the glyphs that the system menu of a maximized MDI child shows on the main menu bar
(close, restore, maximize, minimize) and writes them as monochrome .bmp files.

Each glyph is 10 x 9 pixels, black on white; a menu item takes the white as transparent. Run it
from this folder after changing a picture; the .bmp files it writes are kept in the repository.
"""
import struct

GLYPHS = {
    "barclose.bmp": ["..........", ".##....##.", "..##..##..", "...####...", "....##....", "...####...",
                     "..##..##..", ".##....##.", ".........."],
    "barrestore.bmp": ["...######.", "...######.", "...#....#.", ".######..#", ".######..#", ".#....####",
                       ".#....#...", ".#....#...", ".######..."],
    "barmaximize.bmp": [".########.", ".########.", ".#......#.", ".#......#.", ".#......#.", ".#......#.",
                        ".#......#.", ".#......#.", ".########."],
    "barminimize.bmp": ["..........", "..........", "..........", "..........", "..........", "..........",
                        "..........", ".######...", ".######..."],
}


def write_mono_bmp(path, rows):
    """rows: top first, '#' black and '.' white; written bottom-up, 1 bit per pixel."""
    height, width = len(rows), len(rows[0])
    stride = ((width + 31) // 32) * 4
    image = bytearray()
    for row in reversed(rows):
        bits = 0
        for x, c in enumerate(row):
            if c == ".":
                bits |= 0x80 >> (x % 8) << (8 * (stride - 1 - x // 8))
        image += bits.to_bytes(stride, "big")
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(image), 2835, 2835, 2, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + image)


for name, rows in GLYPHS.items():
    assert len(rows) == 9 and all(len(r) == 10 for r in rows), name
    write_mono_bmp(name, rows)
