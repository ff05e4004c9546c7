#!/usr/bin/env python3
"""Draws the screens' small pictures into assets/sprites/ui/: the tutorial's arrow (pointing
right, the game turns it), the radar's disc and its three dot shapes (circle, triangle, square,
white so the radar tints them), the whale's avatar for the main-menu button, and the herd's whale
and baby icons. Run from anywhere; the output is the same bytes every time.
"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "sprites", "ui")


def write_png(path, size, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def draw(name, size, colour_at):
    """colour_at(x, y) with x, y in -1..1 (y up) gives (r, g, b, a) 0..1 or None; 4x supersampled."""
    px = []
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for dx in (0.25, 0.75):
                for dy in (0.25, 0.75):
                    x = (i + dx) / size * 2 - 1
                    y = 1 - (j + dy) / size * 2
                    c = colour_at(x, y)
                    if c:
                        for k in range(3):
                            acc[k] += c[k] * c[3]
                        acc[3] += c[3]
            a = acc[3] / 4
            rgb = [acc[k] / acc[3] if acc[3] else 0 for k in range(3)]
            px.extend(int(round(v * 255)) for v in rgb + [a])
    write_png(os.path.join(OUT, name), size, px)


WHITE = (1, 1, 1, 1)


def arrow(x, y):
    shaft = -0.9 < x < 0.2 and abs(y) < 0.18
    head = 0.1 <= x < 0.95 and abs(y) < (0.95 - x) * 0.75
    body = shaft or head
    edge_shaft = -0.97 < x < 0.25 and abs(y) < 0.25
    edge_head = 0.02 <= x < 1.0 and abs(y) < (1.02 - x) * 0.8
    if body:
        return (1.0, 0.85, 0.2, 1)
    if edge_shaft or edge_head:
        return (0.15, 0.1, 0.0, 1)
    return None


def disc(x, y):
    r = math.hypot(x, y)
    if r > 1:
        return None
    if r > 0.95:
        return (0.7, 0.9, 1.0, 0.9)
    ring = any(abs(r - k) < 0.012 for k in (0.33, 0.66))
    cross = abs(x) < 0.008 or abs(y) < 0.008
    if ring or cross:
        return (0.6, 0.85, 1.0, 0.45)
    return (0.02, 0.12, 0.2, 0.6)


def circle(x, y):
    return WHITE if x * x + y * y <= 0.8 else None


def triangle(x, y):
    return WHITE if -0.8 <= y <= 0.9 and abs(x) <= (0.9 - y) * 0.55 else None


def square(x, y):
    return WHITE if abs(x) <= 0.75 and abs(y) <= 0.75 else None


def whale_icon(scale):
    def at(x, y):
        x, y = x / scale, y / scale
        body = (x / 0.75) ** 2 + ((y + 0.05) / 0.4) ** 2 <= 1
        tail = -1.0 < x < -0.6 and abs(y - 0.05 - (-(x + 0.6)) * 0.6) < 0.18
        eye = (x - 0.4) ** 2 + (y - 0.02) ** 2 < 0.004
        if eye:
            return (0.05, 0.05, 0.1, 1)
        if body or tail:
            belly = y < -0.2 and body
            return (0.75, 0.85, 0.9, 1) if belly else (0.3, 0.5, 0.75, 1)
        return None
    return at


def avatar(x, y):
    r = math.hypot(x, y)
    if r > 1:
        return None
    if r > 0.9:
        return (0.9, 0.95, 1, 1)
    # Small enough, and moved right by half its tail, for the whole whale to sit inside the ring.
    c = whale_icon(0.72)(x - 0.09, y)
    return c or (0.08, 0.28, 0.48, 1)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw("arrow.png", 64, arrow)
    draw("radar_disc.png", 256, disc)
    draw("dot_circle.png", 32, circle)
    draw("dot_triangle.png", 32, triangle)
    draw("dot_square.png", 32, square)
    draw("avatar.png", 128, avatar)
    draw("herd_whale.png", 64, whale_icon(1.0))
    draw("herd_baby.png", 64, whale_icon(0.7))
