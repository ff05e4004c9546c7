#!/usr/bin/env python3
"""Draws the action buttons' icons into assets/sprites/hud/ (96x96, white on clear).

Each icon is a white glyph with a soft dark rim, so it reads on any button colour: bite (open
jaws), jump (a whale leaping over a wave), dash (speed chevrons), sleep (a moon and z's), eat
(a fish), take (a hand over a pearl), talk (a speech bubble), give (a gift) and herd (two whale
tails). Run from anywhere; the output is the same bytes every time.
"""

import math
import os

from sprite_canvas import Canvas

SIZE = 96
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites", "hud")
RIM = (0.05, 0.07, 0.12, 0.55)
INK = (1, 1, 1)


class Glyph:
    """Draws every stroke twice: a wider dark rim first, then the white glyph over it."""

    def __init__(self):
        self.parts = []

    def poly(self, points):
        self.parts.append(("poly", points))

    def line(self, points, width):
        self.parts.append(("line", points, width))

    def disc(self, x, y, r):
        self.parts.append(("disc", x, y, r))

    def ellipse(self, x, y, rx, ry, angle=0.0):
        self.parts.append(("ellipse", x, y, rx, ry, angle))

    def draw(self, c):
        for color, grow in ((RIM, 3.0), (INK, 0.0)):
            for p in self.parts:
                if p[0] == "poly":
                    c.polygon(p[1], color, grow)
                elif p[0] == "line":
                    c.polyline(p[1], p[2] + 2 * grow, color)
                elif p[0] == "disc":
                    c.circle(p[1], p[2], p[3] + grow, color)
                else:
                    c.ellipse(p[1], p[2], p[3] + grow, p[4] + grow, color, p[5])


def arc(cx, cy, r, a0, a1, steps=16):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def bite(g):
    # Upper and lower jaws, each a row of teeth.
    g.line(arc(48, 60, 34, math.pi * 1.1, math.pi * 1.9), 7)
    g.line(arc(48, 36, 34, math.pi * 0.1, math.pi * 0.9), 7)
    for k in range(4):
        x = 26 + k * 14.5
        g.poly([(x - 6, 34), (x + 6, 34), (x, 48)])
        g.poly([(x - 6, 64), (x + 6, 64), (x, 50)])


def jump(g):
    g.line([(8, 80), (20, 72), (32, 80), (44, 72), (56, 80), (68, 72), (80, 80), (90, 74)], 6)
    g.line(arc(50, 70, 30, math.pi * 1.05, math.pi * 1.6), 5)
    g.ellipse(62, 30, 17, 8, angle=0.55)  # the whale at the top of its leap
    g.poly([(70, 36), (84, 40), (80, 50)])


def dash(g):
    for k in range(3):
        x = 18 + k * 22
        g.line([(x, 20), (x + 20, 48), (x, 76)], 9)


def sleep(g):
    g.poly(arc(44, 52, 30, math.pi * 0.35, math.pi * 1.65, 20) +
           arc(58, 44, 24, math.pi * 1.5, math.pi * 0.5, 20)[::-1][1:-1])
    for x, y, s in ((66, 22, 10), (82, 10, 7)):
        g.line([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], 3)


def eat(g):
    g.ellipse(42, 48, 28, 16)
    g.poly([(64, 48), (88, 30), (88, 66)])
    g.line([(24, 56), (34, 58)], 3)


def take(g):
    g.disc(48, 70, 14)  # a pearl
    g.line([(48, 14), (48, 44)], 8)  # an arrow down to it
    g.poly([(34, 36), (62, 36), (48, 52)])


def talk(g):
    g.ellipse(48, 42, 38, 28)
    g.poly([(26, 60), (40, 66), (18, 86)])


def give(g):
    g.poly([(16, 44), (80, 44), (80, 84), (16, 84)])
    g.poly([(12, 32), (84, 32), (84, 44), (12, 44)])
    g.ellipse(36, 22, 12, 8, angle=-0.4)
    g.ellipse(60, 22, 12, 8, angle=0.4)


def herd(g):
    for x in (30, 66):
        g.line([(x, 86), (x, 52)], 8)
        g.poly([(x, 52), (x - 22, 30), (x - 4, 40)])
        g.poly([(x, 52), (x + 22, 30), (x + 4, 40)])


ICONS = [("bite", bite), ("jump", jump), ("dash", dash), ("sleep", sleep), ("eat", eat),
         ("take", take), ("talk", talk), ("give", give), ("herd", herd)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in ICONS:
        g = Glyph()
        build(g)
        c = Canvas(SIZE)
        g.draw(c)
        c.save(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
