#!/usr/bin/env python3
"""Draws the controls' cursors (32x32, two colours and transparency) and writes them as .cur files.

Run it from this folder after changing a shape; the .cur files it writes are kept in the repository.
"""
import struct

SIZE = 32


class Canvas:
    def __init__(self):
        self.fill = set()  # white pixels, outlined in black when written

    def polygon(self, points):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.fill.add((x, y))

    def rect(self, left, top, right, bottom):
        for y in range(top, bottom):
            for x in range(left, right):
                self.fill.add((x, y))

    def disc(self, cx, cy, r):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.fill.add((x, y))

    def pixels(self, marks=()):
        """(x, y) -> 0 black, 1 white; marks are drawn black inside the shapes."""
        result = {}
        for x, y in self.fill:
            result[(x, y)] = 1
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    p = (x + dx, y + dy)
                    if p not in self.fill and 0 <= p[0] < SIZE and 0 <= p[1] < SIZE:
                        result[p] = 0
        for p in marks:
            result[p] = 0
        return result


def inside(points, x, y):
    result = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


ARROW = [(1, 1), (1, 17), (5, 13), (8, 20), (10, 19), (7, 12), (12, 12)]


def arrow(c):
    c.polygon(ARROW)


def line(x1, y1, x2, y2):
    steps = max(abs(x2 - x1), abs(y2 - y1))
    return {(round(x1 + (x2 - x1) * i / steps), round(y1 + (y2 - y1) * i / steps)) for i in range(steps + 1)}


def plus(cx, cy):
    return line(cx - 2, cy, cx + 2, cy) | line(cx, cy - 2, cx, cy + 2)


def drag(copy=False, multi=False, remove=False):
    c = Canvas()
    arrow(c)
    marks = set()
    if multi:
        c.rect(14, 17, 25, 26)
        marks |= line(14, 17, 24, 17) | line(14, 17, 14, 25)
    c.rect(12, 19, 23, 28)
    if copy:
        marks |= plus(17, 23)
    if remove:
        marks |= line(15, 21, 19, 25) | line(19, 21, 15, 25)
    return c.pixels(marks), (1, 1)


def scroll(up=False, down=False, left=False, right=False):
    c = Canvas()
    cx, cy = 15.5, 15.5
    c.disc(cx, cy, 2.5)
    if up:
        c.polygon([(16, 3), (11, 8), (21, 8)])
    if down:
        c.polygon([(16, 29), (11, 24), (21, 24)])
    if left:
        c.polygon([(3, 16), (8, 11), (8, 21)])
    if right:
        c.polygon([(29, 16), (24, 11), (24, 21)])
    return c.pixels(), (15, 15)


def size(vertical):
    c = Canvas()
    if vertical:
        c.polygon([(16, 2), (10, 9), (22, 9)])
        c.polygon([(16, 30), (10, 23), (22, 23)])
        c.rect(15, 9, 17, 23)
        c.rect(4, 14, 28, 18)
    else:
        c.polygon([(2, 16), (9, 10), (9, 22)])
        c.polygon([(30, 16), (23, 10), (23, 22)])
        c.rect(9, 15, 23, 17)
        c.rect(14, 4, 18, 28)
    return c.pixels(), (15, 15)


def no_drop():
    c = Canvas()
    c.disc(15.5, 15.5, 10)
    marks = set()
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x + 0.5 - 15.5) ** 2 + (y + 0.5 - 15.5) ** 2) ** 0.5
            if 7 <= d <= 10 or (d < 8 and abs((x - 15.5) - (y - 15.5)) < 1.6):
                marks.add((x, y))
    return c.pixels(marks), (15, 15)


def color_picker():
    c = Canvas()
    # A pipette from the lower left tip up to its bulb.
    c.polygon([(1, 30), (1, 27), (14, 14), (17, 17), (4, 30)])
    c.disc(21, 10, 6)
    marks = line(3, 28, 15, 16) | {(x, y) for x in range(17, 26) for y in range(6, 15)
                                   if (x + 0.5 - 21) ** 2 + (y + 0.5 - 10) ** 2 <= 9}
    return c.pixels(marks), (1, 30)


def hand(closed):
    c = Canvas()
    c.rect(7, 16, 23, 28)  # palm
    if closed:
        for x in (8, 12, 16, 20):
            c.rect(x, 12, x + 3, 17)
    else:
        c.rect(11, 3, 14, 17)  # the pointing finger
        for x in (14, 17, 20):
            c.rect(x, 11, x + 3, 17)
        c.polygon([(7, 22), (2, 16), (4, 14), (8, 18)])  # thumb
    marks = line(7, 27, 22, 27) if closed else set()
    return c.pixels(marks), (12, 3) if not closed else (15, 15)


def write_cursor(path, pixels, hotspot):
    xor_rows, and_rows = [], []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            value = pixels.get((x, y))
            bit = 1 << (31 - x)
            if value is None:
                and_bits |= bit
            elif value == 1:
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    image = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image += bytes([0, 0, 0, 0, 255, 255, 255, 0]) + b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


CURSORS = {
    "dragcopy": drag(copy=True),
    "fullscroll": scroll(True, True, True, True),
    "horscroll": scroll(left=True, right=True),
    "verscroll": scroll(up=True, down=True),
    "upscroll": scroll(up=True),
    "rightscroll": scroll(right=True),
    "downscroll": scroll(down=True),
    "leftscroll": scroll(left=True),
    "remove": drag(remove=True),
    "vertsize": size(True),
    "horzsize": size(False),
    "multidrag": drag(multi=True),
    "nodrop": no_drop(),
    "drag": drag(),
    "colorpicker": color_picker(),
    "multidragcopy": drag(copy=True, multi=True),
    "hand": hand(False),
    "handdrag": hand(True),
}

if __name__ == "__main__":
    for name, (pixels, hotspot) in CURSORS.items():
        write_cursor(name + ".cur", pixels, hotspot)
