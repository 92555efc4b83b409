#!/usr/bin/env python3
"""Writes the talk box's pictures: the box, the page arrow and one portrait per speaking
character of the city (textures/talk/). Run it again after editing; no image library needed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "textures", "talk")


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hexrgb(h):
    return [int(h[i:i + 2], 16) for i in (1, 3, 5)]


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0] * (w * h * 4)

    def blend(self, x, y, rgb, a):
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        i = (y * self.w + x) * 4
        da = self.px[i + 3] / 255
        oa = a + da * (1 - a)
        for k in range(3):
            self.px[i + k] = int((rgb[k] * a + self.px[i + k] * da * (1 - a)) / oa) if oa else 0
        self.px[i + 3] = int(oa * 255)

    def shape(self, inside, rgb, alpha=1.0):
        """Fills where inside(x, y) gives a signed distance < 0, antialiased over one pixel."""
        for y in range(self.h):
            for x in range(self.w):
                d = inside(x + 0.5, y + 0.5)
                if d < 0.5:
                    self.blend(x, y, rgb, alpha * min(1.0, 0.5 - d))


def rounded(x0, y0, x1, y1, r):
    def d(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        if qx > 0 and qy > 0:
            return math.hypot(qx, qy) - r
        return max(x0 - x, x - x1, y0 - y, y - y1)
    return d


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def box():
    w, h = 410, 147  # 615 x 220 at two thirds: it is drawn stretched
    c = Canvas(w, h)
    # Square to the edge: the page button under the box must not show at its corners.
    c.shape(rounded(0, 0, w, h, 3), hexrgb("#141b2e"))
    c.shape(rounded(3, 3, w - 3, h - 3, 12), hexrgb("#c9a45c"))
    c.shape(rounded(6, 6, w - 6, h - 6, 9), hexrgb("#1d2741"))
    # A small arrow in the lower right, pointing on: "more".
    c.shape(lambda x, y: max(abs(y - (h - 22)) - ((w - 20) - x) * 0.6, (w - 34) - x), hexrgb("#ffc857"))
    write_png(os.path.join(OUT, "box.png"), w, h, c.px)


def portrait(name, skin, hair, coat, hat=None, beard=None):
    s = 128
    c = Canvas(s, s)
    c.shape(rounded(1, 1, s - 1, s - 1, 14), hexrgb("#c9a45c"))
    c.shape(rounded(4, 4, s - 4, s - 4, 11), hexrgb("#2a3556"))
    c.shape(ellipse(64, 132, 50, 36), hexrgb(coat))
    c.shape(ellipse(64, 60, 29, 33), hexrgb(skin))
    c.shape(ellipse(64, 36, 31, 16), hexrgb(hair))
    c.shape(ellipse(52, 62, 3.5, 4), hexrgb("#1a1a22"))
    c.shape(ellipse(76, 62, 3.5, 4), hexrgb("#1a1a22"))
    c.shape(ellipse(64, 80, 9, 3), hexrgb("#8a4a3c"))
    if beard:
        c.shape(ellipse(64, 86, 20, 13), hexrgb(beard))
    if hat:
        c.shape(ellipse(64, 30, 42, 7), hexrgb(hat))
        c.shape(rounded(42, 6, 86, 30, 6), hexrgb(hat))
    write_png(os.path.join(OUT, "portrait_" + name + ".png"), s, s, c.px)


# name: skin, hair, coat, hat, beard (the same colours as the characters' models)
CAST = {
    "mara": ("#f1c9a5", "#b5452e", "#d8668a", None, None),
    "greta": ("#e8c0a0", "#d9d9d9", "#6a5a8c", None, None),
    "pell": ("#d8a57e", "#3a2a1e", "#4a5a6e", "#6e7b88", None),
    "faris": ("#b9825a", "#1e1a18", "#c08a2a", "#8c2a2a", "#1e1a18"),
    "tim": ("#f4d0b0", "#e0b040", "#3f8f5a", None, None),
    "lio": ("#c89070", "#2a1a40", "#2f7f9f", "#5a2a7a", None),
    "hilde": ("#f0c8a8", "#8a5a2a", "#2f5fa8", "#24457e", None),
    "brandt": ("#e0b090", "#5a5a5a", "#7a2a2a", "#404a58", "#5a5a5a"),
    "oskar": ("#f0c0a0", "#c08040", "#eeeeee", "#ffffff", None),
    "ines": ("#d8a880", "#4a3020", "#6a8a3a", "#c8b060", None),
    "tobias": ("#e0b8a0", "#f0f0f0", "#5a4a3a", None, "#f0f0f0"),
    # the base camp's quest folk (tools/gen_camp_quests.py)
    "vale": ("#d9a883", "#2e2a26", "#5b6b3a", "#3e4a2a", None),
    "wren": ("#f0cfae", "#c9803a", "#7a9a4a", None, None),
    "hugo": ("#e2b692", "#7a6a5a", "#8a5a2a", None, "#7a6a5a"),
    "odo": ("#caa07a", "#1e1a16", "#35486a", "#22304a", None),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    box()
    for n, look in CAST.items():
        portrait(n, *look)
