#!/usr/bin/env python3
"""Draws the dialog window's portraits into assets/sprites/portraits/ (128x128, round badges).

One per character the whale talks to (Old Turtle, Reef Keeper, Drifter and the five whales of
the herd: Azure, Coral, Kelp, Pearl, Storm) and the whale's own. The files are named after the
characters in lower case with underscores. Run from anywhere; the output is the same bytes
every time.
"""

import math
import os

from sprite_canvas import Canvas

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites", "portraits")

DARK = (0.07, 0.08, 0.1)
WHITE = (1, 1, 1)


def shade(c, k):
    return tuple(max(0.0, min(1.0, v * k)) for v in c[:3])


def badge(c, top, bottom):
    c.vertical_gradient(top, bottom)
    # A few bubbles in the water behind everyone.
    for x, y, r in ((18, 30, 4), (28, 18, 2.5), (106, 24, 3)):
        c.ring(x, y, r, 1.2, (1, 1, 1, 0.45))


def frame(c, color=(0.95, 0.85, 0.55)):
    c.ring(SIZE / 2, SIZE / 2, SIZE / 2 - 3, 5, color)
    c.ring(SIZE / 2, SIZE / 2, SIZE / 2 - 6, 1.2, shade(color, 0.6))
    c.clip_circle(SIZE / 2, SIZE / 2, SIZE / 2 - 0.5)


def eye(c, x, y, r=5.5, lid=0.0):
    c.circle(x, y, r + 1.5, WHITE)
    c.circle(x + 0.8, y + 0.5, r, DARK)
    c.circle(x - r * 0.3, y - r * 0.35, r * 0.32, WHITE)
    if lid > 0:  # a heavy, sleepy lid over the top of the eye
        c.ellipse(x, y - r * (1.3 - lid), r + 2.5, r * lid + 1.5, LID)


LID = (0.3, 0.45, 0.25)


def whale(c, body, mark=None, spout=False):
    """A whale in profile facing right, head filling the badge."""
    belly = (0.93, 0.92, 0.86)
    c.polygon([(6, 62), (-10, 40), (-4, 86)], shade(body, 0.85))  # the tail stock going off left
    c.ellipse(66, 76, 60, 32, body)
    c.ellipse(74, 93, 48, 13, belly)
    for k in range(5):  # throat pleats
        y = 88 + k * 3.2
        c.line(52 + k * 2, y, 112 - k * 4, y - 1.5, 1.0, shade(belly, 0.8))
    c.polyline([(124, 80), (112, 85), (96, 88), (84, 88)], 2.2, shade(body, 0.45))  # the mouth
    c.polygon([(58, 98), (86, 100), (48, 122)], shade(body, 0.8))  # a pectoral flipper
    eye(c, 96, 76, 4.5)
    c.ellipse(74, 49, 6, 2.2, shade(body, 0.5))  # the blowhole
    if spout:
        for dx, h in ((-6, 26), (0, 34), (6, 24)):
            c.line(74, 46, 74 + dx * 1.6, 46 - h, 3.2, (0.85, 0.95, 1, 0.85))
            c.circle(74 + dx * 1.6, 46 - h, 4, (0.85, 0.95, 1, 0.85))
    if mark == "bubbles":
        for x, y, r in ((112, 54, 5), (102, 40, 3.5), (116, 32, 2.5)):
            c.ring(x, y, r, 1.6, (0.9, 1, 1, 0.9))
    elif mark == "coral":
        for x, y in ((40, 62), (50, 56), (34, 74), (46, 70)):
            c.circle(x, y, 3.2, (1.0, 0.72, 0.62))
    elif mark == "kelp":
        c.polyline([(30, 50), (40, 44), (48, 50), (58, 44), (66, 50)], 3.5, (0.3, 0.55, 0.2))
        c.ellipse(44, 47, 5, 2.5, (0.4, 0.7, 0.3), angle=0.5)
    elif mark == "pearl":
        c.circle(52, 110, 7, (0.98, 0.97, 0.93))
        c.circle(50, 108, 2.5, WHITE)
        c.ring(52, 110, 7, 1, (0.7, 0.7, 0.75))
    elif mark == "scars":
        for k in range(3):
            c.line(40 + k * 8, 60, 50 + k * 8, 74, 2, shade(body, 1.8))


def old_turtle(c):
    badge(c, (0.35, 0.7, 0.75), (0.1, 0.35, 0.45))
    shell = (0.55, 0.4, 0.22)
    c.ellipse(44, 82, 50, 40, shell)
    for cx, cy in ((30, 70), (56, 64), (40, 92), (68, 88), (18, 92)):
        hexagon = [(cx + 10 * math.cos(a * math.pi / 3), cy + 10 * math.sin(a * math.pi / 3))
                   for a in range(6)]
        c.polygon(hexagon, shade(shell, 1.25))
        c.polyline(hexagon + [hexagon[0]], 1.5, shade(shell, 0.6))
    skin = (0.55, 0.68, 0.42)
    c.polygon([(60, 96), (74, 66), (98, 76), (86, 104)], skin)  # the neck
    for k in range(3):
        c.line(70 + k * 6, 88 - k * 5, 80 + k * 6, 96 - k * 5, 1.2, shade(skin, 0.7))
    c.ellipse(92, 62, 26, 21, skin)
    eye(c, 100, 56, 4.5, lid=0.55)
    c.polyline([(92, 48), (100, 45), (110, 47)], 3, (0.95, 0.95, 0.92))  # a bushy white brow
    c.polyline([(104, 72), (112, 74), (117, 70)], 2, shade(skin, 0.45))  # a slow smile
    frame(c)


def reef_keeper(c):
    badge(c, (0.95, 0.7, 0.55), (0.35, 0.3, 0.55))
    body = (0.95, 0.55, 0.2)
    c.ellipse(64, 80, 46, 36, body)
    c.ellipse(64, 92, 30, 18, (1.0, 0.82, 0.55))
    for x, y in ((40, 70), (52, 62), (84, 66), (90, 82), (40, 90)):
        c.circle(x, y, 3, shade(body, 0.75))  # spots
    c.polygon([(18, 80), (4, 66), (4, 96)], shade(body, 0.85))
    c.polygon([(110, 80), (124, 66), (124, 96)], shade(body, 0.85))
    eye(c, 50, 72, 6)
    eye(c, 78, 72, 6)
    c.ellipse(64, 96, 14, 6, (0.75, 0.25, 0.2))  # big lips
    c.line(52, 96, 76, 96, 1.5, shade(body, 0.4))
    coral = (0.98, 0.45, 0.6)  # a crown of coral, the keeper's mark
    for base, tips in ((44, ((36, 24), (46, 18))), (64, ((58, 14), (70, 12))), (84, ((82, 18), (92, 24)))):
        c.line(base, 48, base, 32, 4, coral)
        for tx, ty in tips:
            c.line(base, 34, tx, ty, 3, coral)
            c.circle(tx, ty, 2.6, shade(coral, 1.15))
    frame(c)


def drifter(c):
    badge(c, (0.2, 0.25, 0.5), (0.05, 0.08, 0.2))
    bell = (0.8, 0.7, 0.95)
    for k in range(7):  # tentacles drifting down
        x = 30 + k * 11
        pts = [(x + 5 * math.sin(t * 0.9 + k), 70 + t * 8) for t in range(8)]
        c.polyline(pts, 2.2, (0.85, 0.75, 1.0, 0.8))
    c.ellipse(64, 58, 44, 34, bell)
    c.ellipse(64, 68, 44, 10, shade(bell, 0.85))
    c.ellipse(64, 50, 26, 18, (0.95, 0.9, 1.0, 0.6))
    for x in (50, 78):  # sleepy, content eyes
        c.polyline([(x - 6, 60), (x, 63), (x + 6, 60)], 2.4, DARK)
    c.polyline([(58, 70), (64, 73), (70, 70)], 2, DARK)
    c.circle(42, 68, 4, (1, 0.6, 0.7, 0.6))
    c.circle(86, 68, 4, (1, 0.6, 0.7, 0.6))
    frame(c, (0.75, 0.8, 0.95))


def herd_whale(body, mark, top, bottom):
    def draw(c):
        badge(c, top, bottom)
        whale(c, body, mark)
        frame(c)
    return draw


def player_whale(c):
    badge(c, (0.55, 0.8, 0.95), (0.12, 0.38, 0.6))
    whale(c, (0.36, 0.47, 0.6), spout=True)
    frame(c, (1.0, 0.9, 0.45))


PORTRAITS = [
    ("old_turtle", old_turtle),
    ("reef_keeper", reef_keeper),
    ("drifter", drifter),
    ("azure", herd_whale((0.3, 0.55, 0.85), "bubbles", (0.6, 0.85, 1.0), (0.15, 0.35, 0.6))),
    ("coral", herd_whale((0.85, 0.45, 0.4), "coral", (1.0, 0.8, 0.7), (0.5, 0.3, 0.4))),
    ("kelp", herd_whale((0.35, 0.6, 0.35), "kelp", (0.7, 0.9, 0.6), (0.15, 0.35, 0.25))),
    ("pearl", herd_whale((0.88, 0.88, 0.82), "pearl", (0.8, 0.85, 0.95), (0.35, 0.4, 0.55))),
    ("storm", herd_whale((0.3, 0.32, 0.4), "scars", (0.6, 0.62, 0.7), (0.15, 0.15, 0.25))),
    ("whale", player_whale),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PORTRAITS:
        c = Canvas(SIZE)
        draw(c)
        c.save(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
