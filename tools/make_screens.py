#!/usr/bin/env python3
"""Draws the intro's four slides and the world map into assets/textures/.

Slides (640x360), as docs/story.md tells the intro: the pod singing its way north at dusk; the
young whale alone under a sunlit surface; a darker sea with its hunters; the reef where the old
turtle finds it. The map (512x512) is the
sea seen from above: the sea floor's heights from prefabs/places/SeaFloor.json coloured by depth
(islands above the surface), with a marker at each character of prefabs/characters/. Run from
anywhere; the output is the same bytes every time.
"""

import glob
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "textures")


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [(0.0, 0.0, 0.0)] * (w * h)

    def fill(self, colour_at):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y * self.w + x] = colour_at(x / self.w, y / self.h)

    def shape(self, inside, colour, alpha=1.0):
        """Paints `colour` where inside(u, v) holds (u, v in 0..1, v down), 2x2 supersampled."""
        for y in range(self.h):
            for x in range(self.w):
                hits = sum(inside((x + dx) / self.w, (y + dy) / self.h)
                           for dx in (0.25, 0.75) for dy in (0.25, 0.75))
                if hits:
                    i = y * self.w + x
                    self.px[i] = mix(self.px[i], colour, alpha * hits / 4.0)

    def save(self, name):
        flat = []
        for c in self.px:
            flat.extend(int(max(0, min(255, round(v * 255)))) for v in c)
        write_png(os.path.join(OUT, name), self.w, self.h, flat)


def sea(top, surface, deep, surface_v):
    def at(u, v):
        if v < surface_v:
            return mix(top, mix(top, (1, 1, 1), 0.4), v / surface_v)
        t = (v - surface_v) / (1 - surface_v)
        shimmer = 0.04 * math.sin(u * 40 + v * 12) * (1 - t)
        return tuple(c + shimmer for c in mix(surface, deep, t))
    return at


def whale(cx, cy, size, aspect=16 / 9):
    """A whale seen from the side, nose to the right: body, tail stock and flukes."""
    def inside(u, v):
        x = (u - cx) * aspect / size
        y = (v - cy) / size
        body = (x / 1.0) ** 2 + (y / 0.32) ** 2 <= 1.0 and x > -0.9
        stock = -1.5 < x <= -0.7 and abs(y + 0.02) <= 0.16 * (x + 1.6)
        fluke = -1.75 < x <= -1.4 and abs(y + 0.02) <= (x + 1.8) * 0.9 and abs(y + 0.02) > 0.0
        return body or stock or fluke
    return inside


def fish(cx, cy, size, aspect=16 / 9, left=False):
    def inside(u, v):
        x = (u - cx) * aspect / size
        y = (v - cy) / size
        if left:
            x = -x
        body = (x / 1.0) ** 2 + (y / 0.45) ** 2 <= 1.0
        tail = -1.5 < x <= -0.8 and abs(y) <= (-0.8 - x) * 0.9
        return body or tail
    return inside


def disc(cx, cy, r, aspect=16 / 9):
    return lambda u, v: ((u - cx) * aspect) ** 2 + (v - cy) ** 2 <= r * r


def slides():
    rnd = random.Random(15)
    # 2: the young whale wakes alone under a warm sunlit surface.
    c = Canvas(640, 360)
    c.fill(sea((0.55, 0.78, 0.95), (0.12, 0.5, 0.72), (0.02, 0.12, 0.28), 0.22))
    c.shape(disc(0.78, 0.09, 0.07), (1.0, 0.95, 0.7))
    for i in range(6):  # sun shafts
        x0 = 0.55 + i * 0.07
        c.shape(lambda u, v, x0=x0: v > 0.22 and abs(u - (x0 - (v - 0.22) * 0.35)) < 0.012,
                (0.8, 0.95, 1.0), 0.18)
    c.shape(whale(0.45, 0.6, 0.22), (0.2, 0.3, 0.42))
    c.shape(disc(0.56, 0.58, 0.012), (0.95, 0.95, 0.95))
    for _ in range(30):  # bubbles
        bx, by = rnd.uniform(0.55, 0.7), rnd.uniform(0.25, 0.55)
        c.shape(disc(bx, by, rnd.uniform(0.004, 0.01)), (0.85, 0.95, 1.0), 0.6)
    c.save("intro_slide2.png")

    # 3: a darker sea: a shoal of fish and a hunter in the blue.
    c = Canvas(640, 360)
    c.fill(sea((0.5, 0.72, 0.9), (0.08, 0.42, 0.66), (0.01, 0.08, 0.2), 0.12))
    for _ in range(40):
        c.shape(fish(rnd.uniform(0.1, 0.6), rnd.uniform(0.3, 0.75), 0.025), (0.95, 0.8, 0.3))
    c.shape(fish(0.78, 0.55, 0.13, left=True), (0.25, 0.3, 0.38))
    c.shape(lambda u, v: 0.74 < u < 0.8 and 0.38 < v < 0.49 and (v - 0.38) > (u - 0.74) * 1.8,
            (0.25, 0.3, 0.38))  # the hunter's fin
    c.save("intro_slide3.png")

    # 4: the reef's friends, and the dark trench below them.
    c = Canvas(640, 360)
    c.fill(sea((0.45, 0.7, 0.88), (0.1, 0.45, 0.62), (0.03, 0.15, 0.3), 0.1))
    c.shape(lambda u, v: v > 0.62 + 0.06 * math.sin(u * 9) and not (0.55 < u < 0.8 and v > 0.7),
            (0.75, 0.62, 0.42))
    c.shape(lambda u, v: 0.55 < u < 0.8 and v > 0.7, (0.0, 0.02, 0.06))
    for i in range(9):  # coral
        x0 = 0.05 + i * 0.055
        c.shape(lambda u, v, x0=x0: abs(u - x0) < 0.01 + 0.02 * (0.75 - v) and 0.5 < v < 0.72,
                (0.95, 0.4 + 0.05 * i, 0.45))
    c.shape(disc(0.32, 0.42, 0.07), (0.3, 0.55, 0.3))  # a turtle's shell
    c.shape(disc(0.4, 0.41, 0.025), (0.45, 0.65, 0.4))
    c.shape(disc(0.67, 0.85, 0.02), (0.9, 0.15, 0.1))  # eyes in the trench
    c.shape(disc(0.7, 0.85, 0.02), (0.9, 0.15, 0.1))
    c.save("intro_slide4.png")

    # 1: the pod sings its way north at dusk. its herd at dusk.
    c = Canvas(640, 360)
    c.fill(sea((0.95, 0.6, 0.4), (0.2, 0.3, 0.55), (0.03, 0.05, 0.18), 0.3))
    c.shape(disc(0.25, 0.27, 0.09), (1.0, 0.75, 0.45))
    c.shape(lambda u, v: v < 0.3, (0.95, 0.6, 0.4), 0.0)
    c.shape(whale(0.6, 0.55, 0.2), (0.12, 0.16, 0.28))
    c.shape(whale(0.35, 0.5, 0.12), (0.14, 0.19, 0.32))
    c.shape(whale(0.3, 0.7, 0.1), (0.14, 0.19, 0.32))
    c.shape(whale(0.45, 0.78, 0.07), (0.16, 0.22, 0.36))
    c.save("intro_slide1.png")


def heights():
    with open(os.path.join(ASSETS, "prefabs", "places", "SeaFloor.json")) as f:
        floor = json.load(f)
    field = floor["components"][0]
    origin = floor["transform"]["position"]
    return field["heights"], field["size"], origin


def map_picture():
    grid, size, origin = heights()
    rows, cols = len(grid), len(grid[0])
    w = h = 512

    def height_at(wx, wz):
        gx = (wx - origin[0]) / size[0] * (cols - 1)
        gz = (wz - origin[2]) / size[1] * (rows - 1)
        gx, gz = max(0, min(cols - 1.001, gx)), max(0, min(rows - 1.001, gz))
        x0, z0 = int(gx), int(gz)
        fx, fz = gx - x0, gz - z0
        a = grid[z0][x0] * (1 - fx) + grid[z0][x0 + 1] * fx
        b = grid[z0 + 1][x0] * (1 - fx) + grid[z0 + 1][x0 + 1] * fx
        return a * (1 - fz) + b * fz

    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            # World x to the right, world z up the picture, as the radar draws it.
            wx = origin[0] + (x + 0.5) / w * size[0]
            wz = origin[2] + (1 - (y + 0.5) / h) * size[1]
            hgt = height_at(wx, wz)
            if hgt > 1.0:
                col = mix((0.85, 0.78, 0.55), (0.35, 0.6, 0.3), (hgt - 1) / 8)
            else:
                col = mix((0.45, 0.8, 0.85), (0.02, 0.1, 0.3), -hgt / 70)
                if abs((hgt % 10) - 5) < 0.35:  # depth lines every 10 units
                    col = mix(col, (1, 1, 1), 0.15)
            c.px[y * w + x] = col
    for path in sorted(glob.glob(os.path.join(ASSETS, "prefabs", "characters", "*.json"))):
        with open(path) as f:
            pos = json.load(f).get("transform", {}).get("position")
        if not pos:
            continue
        u = (pos[0] - origin[0]) / size[0]
        v = 1 - (pos[2] - origin[2]) / size[1]
        c.shape(disc(u, v, 0.012, aspect=1), (1, 0.9, 0.2))
        c.shape(disc(u, v, 0.006, aspect=1), (0.3, 0.15, 0.0))
    c.save("map.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    slides()
    map_picture()
