#!/usr/bin/env python3
"""Writes the pause menu's images (content/textures/menu/*.png): the panel behind the
menu and the Save, Load, Quit and close buttons, each a framed plate with an icon at its
left (the caption is drawn by the menu's styles). Deterministic.

    python3 tools/gen_menu_textures.py
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "menu")

NAVY = (20, 26, 43)
GOLD = (255, 200, 87)
CREAM = (242, 234, 216)


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def inside_rounded(x, y, w, h, r):
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def plate(w, h, top, bottom, border, radius, icon=None):
    """A rounded plate with a vertical gradient, a border, and an optional icon mask."""
    def pixel(x, y):
        if not inside_rounded(x, y, w, h, radius):
            return (0, 0, 0, 0)
        edge = not inside_rounded(x, y, w, h, radius) or not (
            3 <= x < w - 3 and 3 <= y < h - 3 and inside_rounded(x - 3, y - 3, w - 6, h - 6, max(radius - 3, 1)))
        if edge:
            return border + (255,)
        c = mix(top, bottom, y / (h - 1))
        if icon and icon(x, y):
            c = GOLD
        return c + (255,)
    return pixel


def icon_save(ox, oy, s):
    def f(x, y):  # a disk: square body with a label slot and a shutter
        u, v = (x - ox) / s, (y - oy) / s
        if not (0 <= u <= 1 and 0 <= v <= 1):
            return False
        body = u < 0.12 or u > 0.88 or v < 0.12 or v > 0.88
        shutter = 0.3 < u < 0.7 and v < 0.38
        label = 0.2 < u < 0.8 and 0.55 < v < 0.88
        return body or shutter or (label and (v < 0.62 or v > 0.82))
    return f


def icon_load(ox, oy, s):
    def f(x, y):  # an arrow coming up out of a tray
        u, v = (x - ox) / s, (y - oy) / s
        if not (0 <= u <= 1 and 0 <= v <= 1):
            return False
        tray = v > 0.82 or ((u < 0.12 or u > 0.88) and v > 0.55)
        shaft = 0.42 < u < 0.58 and 0.3 < v < 0.72
        head = v <= 0.4 and abs(u - 0.5) <= (0.4 - v) * 0.9 + 0.02 and v > 0.05
        return tray or shaft or head
    return f


def icon_quit(ox, oy, s):
    def f(x, y):  # an open door
        u, v = (x - ox) / s, (y - oy) / s
        if not (0 <= u <= 1 and 0 <= v <= 1):
            return False
        frame = (u < 0.12 or v < 0.1 or v > 0.9) and u < 0.75
        frame = frame or (0.63 < u < 0.75 and (v < 0.1 or v > 0.9))
        door = 0.18 < u < 0.55 and 0.18 + (u - 0.18) * 0.25 < v < 0.95 - (u - 0.18) * 0.25
        knob = (u - 0.48) ** 2 + (v - 0.55) ** 2 < 0.004
        return (frame or door) and not knob
    return f


def icon_x(ox, oy, s):
    def f(x, y):
        u, v = (x - ox) / s, (y - oy) / s
        if not (0 <= u <= 1 and 0 <= v <= 1):
            return False
        return abs(u - v) < 0.13 or abs(u + v - 1) < 0.13
    return f


def main():
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "pause.png"), 250, 275,
              plate(250, 275, (28, 36, 60), (12, 16, 28), GOLD, 18))
    top, bottom, border = (58, 72, 112), (30, 38, 62), (196, 160, 80)
    for name, icon in (("save", icon_save), ("load", icon_load), ("quit", icon_quit)):
        write_png(os.path.join(ROOT, name + ".png"), 220, 80,
                  plate(220, 80, top, bottom, border, 14, icon(18, 18, 44)))
    write_png(os.path.join(ROOT, "close.png"), 80, 80,
              plate(80, 80, (110, 40, 40), (60, 20, 24), border, 40, icon_x(24, 24, 32)))


if __name__ == "__main__":
    main()
