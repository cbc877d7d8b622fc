#!/usr/bin/env python3
"""Draws the editors' cursor as the controls' cursors are drawn (controls/resources/make_cursors.py).

Run it from this folder after changing the shape; the .cur file it writes is kept in the repository.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "controls", "resources"))

from make_cursors import Canvas, line, write_cursor  # noqa: E402


def mouse_wheel():
    """A wheel between an up and a down arrow: the editor scrolls its value with the wheel."""
    c = Canvas()
    c.rect(13, 9, 19, 23)
    c.polygon([(16, 2), (10, 8), (22, 8)])
    c.polygon([(16, 30), (10, 24), (22, 24)])
    marks = line(14, 13, 17, 13) | line(14, 16, 17, 16) | line(14, 19, 17, 19)
    return c.pixels(marks), (15, 15)


if __name__ == "__main__":
    pixels, hotspot = mouse_wheel()
    write_cursor("mousewheel.cur", pixels, hotspot)
