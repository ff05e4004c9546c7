#!/usr/bin/env python3
"""Draws the dialog window's portraits into assets/sprites/portraits/ (128x128, round badges).

One per character the whale talks to (Old Turtle, Reef Keeper, Drifter, the five whales of
the herd: Azure, Coral, Kelp, Pearl, Storm, and the campaign's Dash, Pip, Lanterna, Old Pinch,
Nerith and Skerry, Nettie the sea cow, the whispering conch and the pod's song) and the
whale's own. The files are named after the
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


def dash(c):
    """A young dolphin in profile, grinning, with a streak of speed behind him."""
    badge(c, (0.55, 0.9, 0.95), (0.2, 0.6, 0.7))
    for y, x0 in ((44, 2), (60, 8), (98, 4)):  # speed lines
        c.line(x0, y, x0 + 26, y, 2.2, (1, 1, 1, 0.6))
    body = (0.55, 0.65, 0.78)
    pale = (0.9, 0.92, 0.95)
    c.polygon([(40, 54), (50, 24), (56, 28), (70, 52)], shade(body, 0.85))  # a swept dorsal fin
    c.ellipse(52, 76, 46, 24, body)
    c.circle(84, 70, 20, body)  # the round melon of his forehead
    c.ellipse(106, 84, 16, 6.5, body)  # the beak
    c.ellipse(62, 90, 38, 9, pale)
    c.ellipse(104, 88, 14, 3, pale)
    c.polyline([(82, 84), (96, 88), (120, 84)], 2.2, shade(body, 0.45))  # a cocky grin
    c.polygon([(40, 92), (64, 96), (30, 116)], shade(body, 0.8))  # a flipper
    eye(c, 88, 70, 4.5)
    c.polyline([(80, 60), (88, 57), (96, 60)], 2.4, shade(body, 0.45))  # one brow up
    c.ellipse(66, 52, 4.5, 1.8, shade(body, 0.5))  # the blowhole
    frame(c, (0.95, 0.95, 1.0))


def pip(c):
    """A sea otter face on, paws up, lying on the kelp raft and worrying."""
    badge(c, (0.6, 0.85, 0.7), (0.15, 0.4, 0.35))
    kelp = (0.3, 0.55, 0.2)
    c.ellipse(64, 120, 70, 18, kelp)  # the raft
    for x in (24, 50, 80, 104):
        c.ellipse(x, 112, 8, 5, shade(kelp, 1.3))  # its bulbs
    fur = (0.5, 0.36, 0.24)
    cream = (0.9, 0.8, 0.62)
    c.ellipse(64, 104, 34, 22, fur)  # shoulders
    c.circle(36, 38, 9, fur)  # ears
    c.circle(92, 38, 9, fur)
    c.circle(36, 38, 4.5, shade(fur, 0.6))
    c.circle(92, 38, 4.5, shade(fur, 0.6))
    c.ellipse(64, 64, 36, 32, fur)
    c.ellipse(64, 76, 24, 18, cream)  # the pale muzzle and cheeks
    eye(c, 50, 58, 5)
    eye(c, 78, 58, 5)
    c.line(42, 46, 54, 49, 2.4, shade(fur, 0.45))  # brows raised in the middle: worried
    c.line(86, 46, 74, 49, 2.4, shade(fur, 0.45))
    c.ellipse(64, 70, 6, 4, DARK)  # the nose
    c.polyline([(58, 80), (64, 84), (70, 80)], 1.8, DARK)
    for k in (-1, 1):  # whiskers
        for dy in (-2, 3):
            c.line(64 + k * 12, 76, 64 + k * 30, 72 + dy * 2, 1.0, (1, 1, 1, 0.9))
    for x in (46, 82):  # paws held up under the chin
        c.ellipse(x, 96, 9, 7, shade(fur, 0.8))
    frame(c)


def lanterna(c):
    """An anglerfish in the dark, her lure glowing over a wide, toothy mouth."""
    badge(c, (0.12, 0.1, 0.2), (0.02, 0.02, 0.06))
    glow = (1.0, 0.95, 0.55)
    for r, a in ((30, 0.12), (20, 0.2), (12, 0.35)):
        c.circle(92, 28, r, glow + (a,))
    body = (0.22, 0.2, 0.26)
    c.polygon([(14, 70), (-2, 50), (-2, 96)], shade(body, 0.8))  # the tail
    c.ellipse(62, 78, 48, 36, body)
    c.polyline([(50, 44), (58, 24), (76, 16), (90, 26)], 2.2, shade(body, 1.6))  # the stalk
    c.circle(92, 28, 6, glow)
    c.circle(90, 26, 2.5, WHITE)
    c.polygon([(70, 82), (118, 66), (118, 104)], (0.35, 0.1, 0.15))  # the open mouth
    for k in range(5):  # needle teeth, top and bottom
        x = 80 + k * 8
        c.polygon([(x - 2.5, 72 - k * 1.2), (x + 2.5, 71 - k * 1.2), (x, 80 - k * 0.5)], WHITE)
        c.polygon([(x - 2.5, 96 + k * 1.2), (x + 2.5, 97 + k * 1.2), (x, 88 + k * 0.5)], WHITE)
    c.circle(68, 60, 7, (0.95, 0.85, 0.4))  # a big yellow eye, lit from above
    c.circle(69, 61, 3.5, DARK)
    c.circle(66, 58, 1.6, WHITE)
    c.polyline([(58, 50), (68, 47), (78, 52)], 2, shade(body, 2.2))  # an arched, knowing brow
    frame(c, (0.85, 0.75, 0.4))


def old_pinch(c):
    """A hermit crab trader peering out of his spiral shell, a coin in his claw."""
    badge(c, (0.3, 0.32, 0.42), (0.08, 0.08, 0.14))
    shell = (0.78, 0.7, 0.55)
    c.circle(44, 70, 38, shell)
    for r in (28, 18, 9):  # the spiral's whorls
        c.ring(40 + (28 - r) * 0.3, 70 - (28 - r) * 0.2, r, 2.4, shade(shell, 0.65))
    crab = (0.75, 0.4, 0.25)
    c.ellipse(84, 92, 28, 20, crab)  # the body out of the shell's mouth
    for x in (78, 94):  # eye stalks and eyes
        c.line(x, 82, x + 2, 58, 3.5, crab)
        eye(c, x + 2, 56, 4.5)
    c.polyline([(70, 104), (86, 108), (100, 104)], 2, shade(crab, 0.5))  # a sly smile
    c.ellipse(102, 74, 14, 10, shade(crab, 1.1), angle=-0.6)  # the big claw
    c.polygon([(104, 64), (114, 52), (112, 68)], shade(crab, 1.1))
    c.circle(106, 46, 7, (0.98, 0.8, 0.3))  # the coin
    c.ring(106, 46, 7, 1.4, (0.7, 0.5, 0.15))
    for k in range(3):  # legs
        c.line(64 + k * 12, 108, 58 + k * 12, 124, 3.5, shade(crab, 0.85))
    frame(c, (0.95, 0.75, 0.35))


def nerith(c):
    """The old giant squid, mantle up and great eyes level, tentacles trailing into the dark."""
    badge(c, (0.1, 0.08, 0.22), (0.0, 0.0, 0.04))
    c.circle(64, 118, 30, (0.55, 0.75, 1.0, 0.18))  # the Heartlight's glow from below
    body = (0.55, 0.2, 0.25)
    for k in range(6):  # tentacles
        x = 34 + k * 12
        pts = [(x + 6 * math.sin(t * 0.8 + k * 1.3), 84 + t * 7) for t in range(7)]
        c.polyline(pts, 3.5, shade(body, 0.9))
    c.polygon([(64, 2), (96, 58), (32, 58)], shade(body, 0.9))  # the fins and the mantle's tip
    c.ellipse(64, 56, 30, 40, body)
    for x, y in ((54, 34), (72, 28), (62, 48), (76, 50), (50, 60)):
        c.circle(x, y, 2.5, shade(body, 1.4))  # pale spots
    for x in (46, 82):  # great, calm eyes
        c.circle(x, 80, 10, (0.95, 0.9, 0.7))
        c.circle(x, 80, 6, DARK)
        c.circle(x - 2.5, 77, 2, WHITE)
        c.ellipse(x, 72, 11, 4, body)  # heavy, ancient lids
    frame(c, (0.7, 0.6, 0.85))


def skerry(c):
    """A one-eyed gull in profile, a patch over the other eye, watching from his rock."""
    badge(c, (0.75, 0.85, 0.95), (0.45, 0.6, 0.75))
    c.ellipse(40, 124, 60, 20, (0.45, 0.42, 0.4))  # the rock
    grey = (0.6, 0.63, 0.68)
    white = (0.96, 0.96, 0.95)
    c.ellipse(52, 96, 38, 26, grey, angle=0.3)  # a folded wing
    for k in range(3):
        c.line(24 + k * 10, 108 + k * 3, 40 + k * 10, 116 + k * 2, 2, shade(grey, 0.6))
    c.polygon([(14, 96), (2, 112), (22, 112)], DARK)  # black wing tips
    c.ellipse(72, 88, 26, 28, white)  # chest
    c.circle(64, 54, 26, white)  # the head, turned to look at the whale
    c.polygon([(84, 54), (122, 60), (84, 66)], (0.98, 0.78, 0.2))  # the beak
    c.polygon([(88, 62), (116, 61), (88, 70)], (0.95, 0.7, 0.15))
    c.circle(110, 63, 2.6, (0.85, 0.15, 0.1))  # the red spot
    eye(c, 74, 48, 4)
    c.line(66, 40, 82, 38, 2.6, shade(grey, 0.5))  # a gruff brow
    c.line(34, 64, 66, 28, 2.4, DARK)  # the patch's strap over his blind side
    c.ellipse(50, 48, 8, 7, DARK, angle=0.4)
    frame(c, (0.9, 0.9, 0.85))


def nettie(c):
    """An old sea cow face on: a broad whiskery muzzle, small kind eyes, a flower behind her ear."""
    badge(c, (0.6, 0.85, 0.8), (0.2, 0.45, 0.5))
    hide = (0.58, 0.56, 0.55)
    c.ellipse(64, 112, 50, 26, shade(hide, 0.9))  # shoulders
    c.ellipse(64, 62, 42, 38, hide)  # the round head
    c.ellipse(64, 86, 30, 20, shade(hide, 1.15))  # the broad muzzle
    for x, y in ((52, 80), (58, 86), (70, 86), (76, 80), (56, 94), (72, 94)):
        c.circle(x, y, 1.3, shade(hide, 0.5))  # whisker pores
    for k in (-1, 1):  # bristles
        for dy in (-3, 3):
            c.line(64 + k * 22, 86 + dy, 64 + k * 36, 84 + dy * 2, 1.0, (0.95, 0.95, 0.9, 0.9))
    c.ellipse(56, 74, 3, 2, shade(hide, 0.4))  # nostrils on top of the snout
    c.ellipse(72, 74, 3, 2, shade(hide, 0.4))
    c.polyline([(54, 98), (64, 102), (74, 98)], 2, shade(hide, 0.45))  # a gentle smile
    eye(c, 46, 54, 3.5)
    eye(c, 82, 54, 3.5)
    c.polyline([(38, 46), (46, 43), (54, 46)], 2, shade(hide, 0.5))  # soft, kind brows
    c.polyline([(74, 46), (82, 43), (90, 46)], 2, shade(hide, 0.5))
    for a in range(5):  # a sea flower tucked by her ear
        t = a * 2 * math.pi / 5
        c.circle(96 + 6 * math.cos(t), 30 + 6 * math.sin(t), 4, (1.0, 0.6, 0.7))
    c.circle(96, 30, 3, (1.0, 0.9, 0.4))
    frame(c)


def conch(c):
    """The whispering conch: a pale spiral shell on the sand, its lip glowing pink."""
    badge(c, (0.95, 0.85, 0.65), (0.55, 0.45, 0.35))
    shell = (0.96, 0.88, 0.78)
    c.polygon([(30, 92), (64, 24), (100, 70), (84, 104)], shade(shell, 0.9))  # the body
    for i, r in enumerate((26, 19, 13, 8, 4)):  # the spiral's whorls, narrowing to the tip
        c.ellipse(60 + i * 2, 50 + i * 5, r + 8, r, shade(shell, 1.0 - i * 0.06), angle=-0.5)
        c.ring(60 + i * 2, 50 + i * 5, r, 1.2, shade(shell, 0.6))
    c.ellipse(82, 92, 16, 10, (1.0, 0.6, 0.65), angle=0.6)  # the pink lip
    c.ellipse(84, 93, 8, 4, (0.75, 0.35, 0.45), angle=0.6)  # its opening
    for k in range(3):  # the whisper rising out of it
        c.ring(98 + k * 6, 100 - k * 10, 4 + k * 3, 1.2, (1.0, 1.0, 1.0, 0.6 - k * 0.15))
    frame(c)


def pod(c):
    """The whale's family, heard from afar along the Great Current: an old singer, a calf beside."""
    badge(c, (0.45, 0.65, 0.9), (0.08, 0.2, 0.45))
    whale(c, (0.3, 0.38, 0.52), "scars", spout=True)
    c.ellipse(100, 100, 14, 8, (0.42, 0.55, 0.7))  # a calf at her side
    c.circle(106, 98, 1.5, DARK)
    for k in range(3):  # the song
        c.ring(30 - k * 2, 30 + k * 2, 6 + k * 5, 1.2, (1.0, 1.0, 1.0, 0.55 - k * 0.15))
    frame(c, (0.75, 0.9, 1.0))


PORTRAITS = [
    ("old_turtle", old_turtle),
    ("reef_keeper", reef_keeper),
    ("drifter", drifter),
    ("azure", herd_whale((0.3, 0.55, 0.85), "bubbles", (0.6, 0.85, 1.0), (0.15, 0.35, 0.6))),
    ("coral", herd_whale((0.85, 0.45, 0.4), "coral", (1.0, 0.8, 0.7), (0.5, 0.3, 0.4))),
    ("kelp", herd_whale((0.35, 0.6, 0.35), "kelp", (0.7, 0.9, 0.6), (0.15, 0.35, 0.25))),
    ("pearl", herd_whale((0.88, 0.88, 0.82), "pearl", (0.8, 0.85, 0.95), (0.35, 0.4, 0.55))),
    ("storm", herd_whale((0.3, 0.32, 0.4), "scars", (0.6, 0.62, 0.7), (0.15, 0.15, 0.25))),
    ("dash", dash),
    ("pip", pip),
    ("lanterna", lanterna),
    ("old_pinch", old_pinch),
    ("nerith", nerith),
    ("skerry", skerry),
    ("nettie", nettie),
    ("whale", player_whale),
    ("conch", conch),
    ("pod", pod),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PORTRAITS:
        c = Canvas(SIZE)
        draw(c)
        c.save(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
