"""A small anti-aliased RGBA canvas for the sprite generators (portraits, HUD icons).

Shapes are filled by their signed distance: a pixel half inside an edge gets half the paint, so
edges come out smooth at any size without supersampling. Everything is deterministic: the same
calls write the same bytes.
"""

import math
import struct
import zlib


def write_png(path, width, height, pixels):
    """pixels: a flat list of 0..255 RGBA bytes, rows from the top."""
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


class Canvas:
    """Coordinates in pixels, y down; colours as (r, g, b) or (r, g, b, a) floats 0..1."""

    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def _blend(self, x, y, color, cover):
        if cover <= 0 or x < 0 or y < 0 or x >= self.size or y >= self.size:
            return
        a = (color[3] if len(color) > 3 else 1.0) * min(cover, 1.0)
        p = self.px[y * self.size + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for k in range(3):
            p[k] = (color[k] * a + p[k] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, distance, box, color):
        """Fills where distance(x, y) < 0; box = (x0, y0, x1, y1) bounds the work."""
        x0, y0, x1, y1 = (int(math.floor(box[0])) - 1, int(math.floor(box[1])) - 1,
                          int(math.ceil(box[2])) + 1, int(math.ceil(box[3])) + 1)
        for y in range(max(0, y0), min(self.size, y1 + 1)):
            for x in range(max(0, x0), min(self.size, x1 + 1)):
                d = distance(x + 0.5, y + 0.5)
                self._blend(x, y, color, 0.5 - d)

    def ellipse(self, cx, cy, rx, ry, color, angle=0.0):
        c, s = math.cos(angle), math.sin(angle)

        def d(x, y):
            dx, dy = x - cx, y - cy
            u, v = dx * c + dy * s, -dx * s + dy * c
            k = math.hypot(u / rx, v / ry)
            return (k - 1) * min(rx, ry)
        r = max(rx, ry)
        self.shape(d, (cx - r, cy - r, cx + r, cy + r), color)

    def circle(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def ring(self, cx, cy, r, width, color):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width), color)

    def line(self, x0, y0, x1, y1, width, color):
        def d(x, y):
            vx, vy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / max(vx * vx + vy * vy, 1e-9)))
            return math.hypot(x - x0 - vx * t, y - y0 - vy * t) - width / 2
        self.shape(d, (min(x0, x1) - width, min(y0, y1) - width, max(x0, x1) + width,
                       max(y0, y1) + width), color)

    def polyline(self, points, width, color):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, color)

    def polygon(self, points, color, grow=0.0):
        n = len(points)

        def d(x, y):
            inside = False
            best = 1e9
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    inside = not inside
                vx, vy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / max(vx * vx + vy * vy, 1e-9)))
                best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            return (-best if inside else best) - grow
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(d, (min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow), color)

    def clip_circle(self, cx, cy, r):
        """Clears everything outside the circle (a round badge)."""
        for y in range(self.size):
            for x in range(self.size):
                cover = 0.5 - (math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
                p = self.px[y * self.size + x]
                p[3] *= max(0.0, min(1.0, cover))

    def vertical_gradient(self, top, bottom):
        for y in range(self.size):
            t = y / (self.size - 1)
            c = tuple(top[k] * (1 - t) + bottom[k] * t for k in range(3))
            for x in range(self.size):
                self._blend(x, y, c, 1.0)

    def save(self, path):
        out = []
        for p in self.px:
            out += [int(round(max(0.0, min(1.0, p[k])) * 255)) for k in range(3)]
            out.append(int(round(max(0.0, min(1.0, p[3])) * 255)))
        write_png(path, self.size, self.size, out)
