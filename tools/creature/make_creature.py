#!/usr/bin/env python3
"""Draws the walking creature of the animation examples.

    python3 tools/creature/make_creature.py [output directory, default data/images]

Writes two strips of four 79 x 79 frames on a transparent background, with the frames' top-left
corners at x = 0, 80, 160 and 240 (the columns between them stay empty):
  creature.png      the creature walking: contact, passing, contact, passing;
  creature_run.png  the same creature running, leaning forward, with a flight phase.
Drawn here from ellipses and round-ended strokes, sampled 4 x 4 times per pixel for smooth
edges, and written as PNG with the Python standard library only. The results are the same on
every run.
"""

import math
import os
import struct
import sys
import zlib

FRAME = 79
PITCH = 80
FRAMES = 4
WIDTH = PITCH * (FRAMES - 1) + FRAME  # 319
SS = 4  # samples per pixel along each axis

OUTLINE = (34, 52, 28)
BODY = (96, 176, 72)
FAR = (66, 128, 52)
BELLY = (178, 222, 134)
HORN = (226, 186, 64)
WHITE = (250, 250, 246)
BLACK = (16, 16, 16)
MOUTH = (120, 30, 40)
LINE = 1.6  # outline width, pixels


# ------------------------------------------------------------------ shapes
# Each shape tells whether a point (in pixels) is inside it, grown by `grow` pixels, and its
# bounding box; the painter draws them in order, each over the earlier ones.

class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def box(self, grow):
        return (self.cx - self.rx - grow, self.cy - self.ry - grow,
                self.cx + self.rx + grow, self.cy + self.ry + grow)

    def inside(self, x, y, grow):
        dx = (x - self.cx) / (self.rx + grow)
        dy = (y - self.cy) / (self.ry + grow)
        return dx * dx + dy * dy <= 1.0


class Stroke:
    """A polyline of round-ended segments of radius r."""

    def __init__(self, points, r):
        self.points, self.r = points, r

    def box(self, grow):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        g = self.r + grow
        return (min(xs) - g, min(ys) - g, max(xs) + g, max(ys) + g)

    def inside(self, x, y, grow):
        limit = (self.r + grow) ** 2
        for (x1, y1), (x2, y2) in zip(self.points, self.points[1:]):
            dx, dy = x2 - x1, y2 - y1
            length = dx * dx + dy * dy
            t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length))
            px, py = x1 + t * dx - x, y1 + t * dy - y
            if px * px + py * py <= limit:
                return True
        return False


def paint(canvas, shape, color, grow=0.0):
    """Fills `shape` (grown by `grow`) in `color` on the supersampled canvas."""
    x0, y0, x1, y1 = shape.box(grow)
    for sy in range(max(0, int(y0 * SS)), min(FRAME * SS, int(y1 * SS) + 2)):
        y = (sy + 0.5) / SS
        row = canvas[sy]
        for sx in range(max(0, int(x0 * SS)), min(FRAME * SS, int(x1 * SS) + 2)):
            if shape.inside((sx + 0.5) / SS, y, grow):
                row[sx] = color


def draw(canvas, parts):
    """Each part is drawn with a dark outline, then filled."""
    for shape, color in parts:
        paint(canvas, shape, OUTLINE, LINE)
        paint(canvas, shape, color)


# ------------------------------------------------------------------ the creature

def leg(hip, knee, foot, color):
    toe = (foot[0] + 5, foot[1])
    return [(Stroke([hip, knee, foot], 3.2), color), (Stroke([foot, toe], 2.6), color)]


def arm(shoulder, hand, color):
    return [(Stroke([shoulder, hand], 2.4), color)]


def creature(pose):
    """The creature facing right. `pose` holds the body's lift and lean, and for each limb the
    points that place it (far limbs are drawn behind the body, in a darker green)."""
    bob, lean = pose["bob"], pose["lean"]
    cx, cy = 38 + lean / 2.0, 36 - bob

    def at(dx, dy):  # a point fixed to the body, which leans forward by `lean` at its top
        return (cx + dx - lean * dy / 17.0, cy + dy)

    parts = []
    parts += arm(at(-2, 2), pose["far_hand"], FAR)
    parts += leg(at(-4, 13), pose["far_knee"], pose["far_foot"], FAR)
    parts.append((Stroke([at(-17, 9), at(-25, 12), at(-31, 9)], 2.6), BODY))  # tail
    parts.append((Stroke([at(-5, -14), at(-9, -25)], 1.8), HORN))
    parts.append((Ellipse(*at(-9, -26), 3.0, 3.0), HORN))
    parts.append((Ellipse(*at(0, 0), 20.0, 17.0), BODY))
    parts.append((Ellipse(*at(5, 6), 11.0, 8.5), BELLY))
    parts += leg(at(3, 13), pose["near_knee"], pose["near_foot"], BODY)
    parts += arm(at(4, 2), pose["near_hand"], BODY)
    parts.append((Ellipse(*at(10, -7), 6.5, 6.5), WHITE))
    parts.append((Ellipse(*at(12.5, -6.5), 3.0, 3.4), BLACK))
    parts.append((Stroke([at(14, 5), at(18, 6), at(21, 4)], 1.0), MOUTH))
    return parts


GROUND = 74.0

WALK = [
    # contact: near foot ahead, far foot behind, body low, arms opposite to the legs
    dict(bob=0, lean=0, near_knee=(48, 61), near_foot=(52, GROUND), far_knee=(33, 62),
         far_foot=(25, GROUND), near_hand=(33, 51), far_hand=(54, 49)),
    # passing: near leg straight under the body, far leg lifted, body up
    dict(bob=2, lean=0, near_knee=(42, 61), near_foot=(40, GROUND), far_knee=(41, 58),
         far_foot=(35, 67), near_hand=(42, 55), far_hand=(40, 53)),
    # contact again, the other way round
    dict(bob=0, lean=0, near_knee=(34, 62), near_foot=(27, GROUND), far_knee=(44, 61),
         far_foot=(49, GROUND), near_hand=(56, 49), far_hand=(31, 51)),
    # passing, near leg lifted
    dict(bob=2, lean=0, near_knee=(48, 58), near_foot=(42, 67), far_knee=(37, 61),
         far_foot=(35, GROUND), near_hand=(44, 55), far_hand=(38, 53)),
]

RUN = [
    # push-off from the far foot, near knee driven high
    dict(bob=1, lean=5, near_knee=(56, 54), near_foot=(52, 64), far_knee=(34, 63),
         far_foot=(21, GROUND - 2), near_hand=(30, 46), far_hand=(62, 40)),
    # flight: both feet off the ground
    dict(bob=5, lean=5, near_knee=(54, 58), near_foot=(56, 68), far_knee=(36, 58),
         far_foot=(24, 62), near_hand=(38, 48), far_hand=(58, 44)),
    # push-off from the near foot, far knee high
    dict(bob=1, lean=5, near_knee=(36, 63), near_foot=(23, GROUND - 2), far_knee=(56, 54),
         far_foot=(52, 64), near_hand=(62, 40), far_hand=(30, 46)),
    # flight again
    dict(bob=5, lean=5, near_knee=(38, 58), near_foot=(26, 62), far_knee=(54, 58),
         far_foot=(56, 68), near_hand=(58, 44), far_hand=(38, 48)),
]


# ------------------------------------------------------------------ picture and file

def render_frame(pose):
    canvas = [[None] * (FRAME * SS) for _ in range(FRAME * SS)]
    draw(canvas, creature(pose))
    pixels = []
    for y in range(FRAME):
        row = []
        for x in range(FRAME):
            r = g = b = n = 0
            for sy in range(y * SS, y * SS + SS):
                for sx in range(x * SS, x * SS + SS):
                    c = canvas[sy][sx]
                    if c:
                        r, g, b, n = r + c[0], g + c[1], b + c[2], n + 1
            if n:
                row.append((round(r / n), round(g / n), round(b / n), round(255 * n / (SS * SS))))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def strip(poses):
    rows = [[(0, 0, 0, 0)] * WIDTH for _ in range(FRAME)]
    for k, pose in enumerate(poses):
        frame = render_frame(pose)
        for y in range(FRAME):
            rows[y][PITCH * k:PITCH * k + FRAME] = frame[y]
    return rows


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "images")
    os.makedirs(out_dir, exist_ok=True)
    for name, poses in (("creature.png", WALK), ("creature_run.png", RUN)):
        write_png(os.path.join(out_dir, name), WIDTH, FRAME, strip(poses))
        print(name)


if __name__ == "__main__":
    main()
