#!/usr/bin/env python3
"""Draws the Office-2003 look's bitmaps and writes them as 8-bit palette .bmp files.

QXSUBMENUEXPAND (16 x 16): the expand sign at the foot of a shortened menu, a double chevron in
greys on a magenta background; the library recolours its greys between the scheme's two
background colours (lighter greys become the lighter colour) and keeps black and the background.
QXEXPANDBUTTON_MINUS and QXEXPANDBUTTON_PLUS (11 x 11): boxed signs in the scheme's blues.

Run it from this folder after changing a picture; the .bmp files it writes are kept in the
repository.
"""
import struct

MAGENTA = (255, 0, 255)


def write_bmp(path, pixels):
    """pixels: rows top first, each a list of (r, g, b); written bottom-up with a palette."""
    height, width = len(pixels), len(pixels[0])
    palette = []
    for row in pixels:
        for p in row:
            if p not in palette:
                palette.append(p)
    assert len(palette) <= 256
    stride = (width + 3) & ~3
    image = bytearray()
    for row in reversed(pixels):
        line = bytes(palette.index(p) for p in row)
        image += line + bytes(stride - width)
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    colours += bytes(4 * (256 - len(palette)))
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + colours + image)


def submenu_expand():
    ink, shade = (96, 96, 96), (176, 176, 176)
    pixels = [[MAGENTA] * 16 for _ in range(16)]
    # Two chevrons pointing down, two pixels thick, each with a lighter edge below it.
    marks = set()
    for top in (3, 8):
        for step in range(4):
            for x in (4 + step, 5 + step, 10 - step, 11 - step):
                marks.add((x, top + step))
    for x, y in marks:
        pixels[y][x] = ink
    for x, y in marks:
        if (x, y + 1) not in marks:
            pixels[y + 1][x] = shade
    return pixels


def expand_button(plus):
    border = (0x9E, 0xAE, 0xBF)  # the expand button's first colour
    sign = (0x2E, 0x46, 0x5F)  # and its second
    pixels = [[border] * 11 for _ in range(11)]
    for y in range(1, 10):
        # The face runs from white at the top to a pale blue at the bottom.
        t = (y - 1) / 8
        face = tuple(round(255 - t * (255 - c)) for c in (0xD6, 0xE2, 0xEE))
        for x in range(1, 10):
            pixels[y][x] = face
    for x in range(3, 8):
        pixels[5][x] = sign
    if plus:
        for y in range(3, 8):
            pixels[y][5] = sign
    return pixels


write_bmp("submenuexpand.bmp", submenu_expand())
write_bmp("expandminus.bmp", expand_button(False))
write_bmp("expandplus.bmp", expand_button(True))
