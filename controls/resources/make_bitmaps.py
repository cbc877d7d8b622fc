#!/usr/bin/env python3
"""Draws the row-indicator glyphs and the anchors of middle-button scrolling, and writes them as
monochrome .bmp files.

Each glyph is 8 x 9 pixels, black on white; the image list takes white as transparent. An anchor is
30 x 30 pixels: a dot in the middle and an arrow towards each way the content can scroll; its
window cuts it round. Run it from this folder after changing a picture; the .bmp files it writes
are kept in the repository.
"""
import struct

GLYPHS = {
    "arrow.bmp": ["..#.....", "..##....", "..###...", "..####..", "..#####.", "..####..", "..###...",
                  "..##....", "..#....."],
    "edit.bmp": [".##.##..", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
                 "...#....", ".##.##.."],
    "insert.bmp": ["........", "...#....", ".#.#.#..", "..###...", "...#....", "..###...", ".#.#.#..",
                   "...#....", "........"],
    "multidot.bmp": ["........", "........", "...#....", "..###...", "..###...", "..###...", "...#....",
                     "........", "........"],
    "multiarrow.bmp": ["..#.....", "..##....", "....#...", "..#..#..", "..##.##.", "..#..#..", "....#...",
                       "..##....", "..#....."],
    "filter.bmp": ["........", "########", "#......#", "#......#", ".#....#.", "..####..", "..#..#..",
                   "..#..#..", "..####.."],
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
    assert len(rows) == 9 and all(len(r) == 8 for r in rows), name
    write_mono_bmp(name, rows)


ANCHOR_SIZE = 30


def anchor(horizontal, vertical):
    """Black on white: the middle dot and 5-pixel-deep arrows 4 pixels in from the edges."""
    c = ANCHOR_SIZE // 2
    px = [["."] * ANCHOR_SIZE for _ in range(ANCHOR_SIZE)]
    for y in range(c - 2, c + 2):
        for x in range(c - 2, c + 2):
            px[y][x] = "#"
    for depth in range(5):
        for k in range(c - 1 - depth, c + 1 + depth):
            if vertical:
                px[4 + depth][k] = "#"
                px[ANCHOR_SIZE - 5 - depth][k] = "#"
            if horizontal:
                px[k][4 + depth] = "#"
                px[k][ANCHOR_SIZE - 5 - depth] = "#"
    return ["".join(row) for row in px]


ANCHORS = {
    "fullscroll.bmp": anchor(True, True),
    "horscroll.bmp": anchor(True, False),
    "verscroll.bmp": anchor(False, True),
}
for name, rows in ANCHORS.items():
    write_mono_bmp(name, rows)
