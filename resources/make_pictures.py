#!/usr/bin/env python3
"""Draws the program's own pictures: the gear on the settings button and the program's icon.

settings.bmp: a 24 x 24 gear, 24 bits a pixel, on magenta; the button takes the bottom-left
pixel's colour as transparent, so the gear has hard edges and the hole in its hub shows the
button. vashtrel.ico: the icon at 16, 32 and 48 pixels, 32 bits a pixel with alpha: a blue
rounded square with a white play sign sending waves to the right (no waves at 16 pixels).
Run it from this folder after changing a picture; the files it writes are kept in the repository.
With --preview FOLDER it also writes each picture enlarged as a PNG there, to look at.
"""
import math
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)
SAMPLES = 4  # per pixel and axis, where coverage decides


# --- the gear --------------------------------------------------------------------------------------

GEAR_SIZE = 24
TEETH = 8


def gear_radius(angle):
    """The gear's outline: teeth 3 pixels deep with sloped flanks."""
    root, tip = 7.8, 11.6
    pitch = 2 * math.pi / TEETH
    d = abs((angle % pitch) - pitch / 2) / (pitch / 2)  # 0 at a tooth's middle, 1 between teeth
    rise = min(max((0.7 - d) / 0.2, 0.0), 1.0)
    return root + (tip - root) * rise


def gear():
    c = (GEAR_SIZE - 1) / 2
    inside = [[False] * GEAR_SIZE for _ in range(GEAR_SIZE)]
    for y in range(GEAR_SIZE):
        for x in range(GEAR_SIZE):
            # A pixel is the gear's when most of it is.
            cover = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    dx, dy = x - c + (sx + 0.5) / SAMPLES - 0.5, y - c + (sy + 0.5) / SAMPLES - 0.5
                    r = math.hypot(dx, dy)
                    cover += 3.2 <= r <= gear_radius(math.atan2(dy, dx) + math.pi / TEETH)
            inside[y][x] = cover * 2 >= SAMPLES * SAMPLES
    pixels = []
    for y in range(GEAR_SIZE):
        row = []
        for x in range(GEAR_SIZE):
            if not inside[y][x]:
                row.append(MAGENTA)
                continue
            edge = any(not (0 <= x + u < GEAR_SIZE and 0 <= y + v < GEAR_SIZE and inside[y + v][x + u])
                       for u, v in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            r = math.hypot(x - c, y - c)
            if edge:
                row.append((52, 56, 64))
            elif 4.6 <= r <= 5.8:
                row.append((96, 102, 112))  # the ring around the hub
            else:
                # Lit from the top left.
                t = ((x - c) + (y - c)) / (2 * GEAR_SIZE) + 0.5
                g = round(196 - 80 * t)
                row.append((g, g + 4, g + 12))
        pixels.append(row)
    return pixels


def write_bmp24(path, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) // 4 * 4
    image = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        image += line + bytes(stride - len(line))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


# --- the icon --------------------------------------------------------------------------------------

def in_rounded_square(x, y, size):
    m = size * 0.06
    r = size * 0.2
    lo, hi = m + r, size - m - r
    cx, cy = min(max(x, lo), hi), min(max(y, lo), hi)
    return math.hypot(x - cx, y - cy) <= r


def in_play(x, y, size, waves):
    # A triangle pointing right; left of the middle when waves follow it.
    left = size * (0.24 if waves else 0.34)
    right = size * (0.56 if waves else 0.74)
    half = size * (0.22 if waves else 0.24)
    c = size / 2
    if x < left or x > right:
        return False
    return abs(y - c) <= half * (right - x) / (right - left)


def in_waves(x, y, size):
    # Two arcs around the play sign's tip.
    cx, cy = size * 0.52, size / 2
    r = math.hypot(x - cx, y - cy)
    if abs(math.atan2(y - cy, x - cx)) > 0.78 or x <= cx:
        return False
    width = size * 0.07
    return any(abs(r - ring) <= width / 2 for ring in (size * 0.2, size * 0.32))


def icon_image(size):
    waves = size >= 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cover = white = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px, py = x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES
                    if in_rounded_square(px, py, size):
                        cover += 1
                        if in_play(px, py, size, waves) or (waves and in_waves(px, py, size)):
                            white += 1
            n = SAMPLES * SAMPLES
            if not cover:
                row.append((0, 0, 0, 0))
                continue
            # A blue that darkens downwards, the marks white over it.
            t = (y + 0.5) / size
            blue = (round(40 - 20 * t), round(128 - 60 * t), round(228 - 70 * t))
            w = white / cover
            colour = tuple(round(c + (255 - c) * w) for c in blue)
            row.append(colour + (round(255 * cover / n),))
        rows.append(row)
    return rows


def icon_entry(rows):
    size = len(rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return info + xor + mask


def write_ico(path, images):
    entries = [icon_entry(rows) for rows in images]
    offset = 6 + 16 * len(entries)
    directory = struct.pack("<HHH", 0, 1, len(entries))
    for rows, data in zip(images, entries):
        size = len(rows)
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(directory + b"".join(entries))


# --- previews --------------------------------------------------------------------------------------

def write_png(path, rows, scale, backdrop=(236, 233, 216)):
    """Enlarged, alpha laid over the backdrop."""
    raw = bytearray()
    for row in rows:
        line = bytearray()
        for p in row:
            if len(p) == 4:
                a = p[3] / 255
                p = tuple(round(c * a + k * (1 - a)) for c, k in zip(p[:3], backdrop))
            elif p == MAGENTA:
                p = backdrop
            line += bytes(p) * scale
        for _ in range(scale):
            raw += b"\0" + line
    width, height = len(rows[0]) * scale, len(rows) * scale

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    gear_pixels = gear()
    icons = [icon_image(size) for size in (16, 32, 48)]
    write_bmp24("settings.bmp", gear_pixels)
    write_ico("vashtrel.ico", icons)
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        write_png(sys.argv[2] + "/settings.png", gear_pixels, 8)
        for rows in icons:
            write_png("%s/icon%d.png" % (sys.argv[2], len(rows)), rows, 8)


main()
