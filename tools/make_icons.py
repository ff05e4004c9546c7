#!/usr/bin/env python3
"""Draws the inventory's item icons and cell backgrounds into assets/sprites/items/.

One 64x64 icon per carried kind: the shape tells the category (round resources, a fish for food,
a diamond for quest items, a star for artifacts) and the colour tells the kind apart. Two 128x128
cell backgrounds, the plain one and the artifact one, and the shop's two crit badges. Run from
anywhere; the output is the same
bytes every time.
"""

import colorsys
import math
import os
import struct
import zlib

# (file name, category) in kind order, from 1.
KINDS = [
    ("test", "resource"), ("test2", "resource"), ("test3", "food"),
    ("energy_refill_1", "artifact"), ("energy_refill_2", "artifact"),
    ("base_speed_1", "artifact"), ("jump_speed_1", "artifact"), ("stamina_1", "artifact"),
    ("attack_1", "artifact"), ("hunger_1", "artifact"), ("hunger_2", "artifact"),
    ("thirst_1", "artifact"), ("thirst_2", "artifact"), ("hunger_damage_1", "artifact"),
    ("save_energy_dash_1", "artifact"), ("save_energy_attack_1", "artifact"),
    ("save_energy_jump_1", "artifact"), ("speed_dash_1", "artifact"),
    ("quest_shell_brush", "quest"), ("quest_rope", "quest"), ("quest_locket", "quest"),
    ("quest_vase_fragment", "quest"), ("quest_fishfood", "quest"), ("quest_sack_of_gold", "quest"),
    ("quest_chest_key", "quest"), ("side_jellyfish", "quest"), ("side_starfish", "quest"),
    ("side_glowing_crystals", "quest"), ("side_skeleton", "quest"), ("side_fishing_net", "quest"),
    ("side_necklace", "quest"), ("side_pearl", "quest"), ("side_jewel_box", "quest"),
]


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def inside(category, x, y):
    """Whether the point (-1..1 square) lies inside the category's shape."""
    if category == "resource":
        return x * x + y * y <= 0.8
    if category == "food":
        body = (x / 0.7) ** 2 + (y / 0.45) ** 2 <= 1.0
        tail = x > 0.55 and abs(y) <= (x - 0.55) * 1.2 and x < 0.95
        return body or tail
    if category == "quest":
        return abs(x) + abs(y) <= 0.85
    angle = math.atan2(y, x)
    radius = 0.55 + 0.35 * abs(math.cos(2.5 * angle))
    return math.hypot(x, y) <= radius


def icon(index, category, size=64):
    hue = (index * 0.618034) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.65, 0.95)
    pixels = []
    for py in range(size):
        for px in range(size):
            x = (px + 0.5) / size * 2 - 1
            y = (py + 0.5) / size * 2 - 1
            if inside(category, x, y):
                shade = 0.75 + 0.25 * (1 - (x + y + 2) / 4)
                pixels += [int(255 * r * shade), int(255 * g * shade), int(255 * b * shade), 255]
            else:
                pixels += [0, 0, 0, 0]
    return pixels


def background(color, border, size=128):
    pixels = []
    for py in range(size):
        for px in range(size):
            edge = min(px, py, size - 1 - px, size - 1 - py) < 6
            pixels += list(border if edge else color)
    return pixels


def badge(rgb, size=64):
    pixels = []
    for py in range(size):
        for px in range(size):
            x = (px + 0.5) / size * 2 - 1
            y = (py + 0.5) / size * 2 - 1
            pixels += list(rgb) + [255] if inside("artifact", x, y) else [0, 0, 0, 0]
    return pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "sprites", "items")
    os.makedirs(out, exist_ok=True)
    for index, (name, category) in enumerate(KINDS, start=1):
        write_png(os.path.join(out, name + ".png"), 64, 64, icon(index, category))
    write_png(os.path.join(out, "slot_default.png"), 128, 128,
              background((40, 70, 95, 230), (120, 170, 200, 255)))
    write_png(os.path.join(out, "slot_artifact.png"), 128, 128,
              background((80, 50, 110, 230), (230, 190, 80, 255)))
    # The shop's critical-bite badge: a grey star while locked, a gold one once unlocked.
    write_png(os.path.join(out, "crit_locked.png"), 64, 64, badge((110, 110, 120)))
    write_png(os.path.join(out, "crit_unlocked.png"), 64, 64, badge((250, 200, 60)))


if __name__ == "__main__":
    main()
