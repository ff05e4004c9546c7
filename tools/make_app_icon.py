#!/usr/bin/env python3
"""Draws the game's application icon into packaging/pelagic.png (256x256): a whale's tail
rising from a round patch of sea under a dawn sky. Run from anywhere; the same bytes every time.
"""

import os

from sprite_canvas import Canvas

SIZE = 256
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "pelagic.png")


def main():
    c = Canvas(SIZE)
    mid = SIZE / 2
    c.circle(mid, mid, 124, (0.05, 0.18, 0.32))
    c.circle(mid, mid, 116, (0.96, 0.62, 0.42))
    # the sea: the lower half of the disc
    c.polygon([(8, 140), (248, 140), (248, 256), (8, 256)], (0.12, 0.55, 0.72))
    c.clip_circle(mid, mid, 120)
    # the tail: a stalk and two flukes
    tail = (0.08, 0.2, 0.33)
    c.polygon([(118, 150), (138, 150), (134, 96), (122, 96)], tail)
    c.polygon([(128, 104), (62, 58), (74, 92), (122, 112)], tail)
    c.polygon([(128, 104), (194, 58), (182, 92), (134, 112)], tail)
    # ripples round the stalk
    c.line(84, 160, 172, 160, 6, (0.85, 0.95, 1.0, 0.8))
    c.line(100, 178, 156, 178, 5, (0.85, 0.95, 1.0, 0.6))
    c.save(OUT)


if __name__ == "__main__":
    main()
