#!/usr/bin/env python3
"""Draws the pictures of data/images/ that the image examples show:

  daxi_zarn.png   a landscape, 480 x 320 (wider than tall, so that a proportional resize shows)
  blue_image.png  a blue picture, 128 x 160, with fully transparent, partly transparent and
  red_image.png   opaque areas; the red one likewise

Only the Python 3 standard library is used. The PNG files are written here by hand (one IDAT,
no filter, no optimiser), so that fully transparent pixels keep the colour drawn for them:
a picture shows there once the alpha is replaced.

Run from anywhere:  python3 tools/images/make_images.py [output directory]
The output directory defaults to data/images/ of the repository.
"""

import math
import os
import struct
import sys
import zlib


# ---------------------------------------------------------------- PNG writing

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, pixels, with_alpha):
    """pixels: list of rows, each a list of (r, g, b, a) tuples of 0..255 integers.
    Written as 8-bit RGBA (colour type 6) or RGB (colour type 2), straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        for (r, g, b, a) in row:
            raw += bytes((r, g, b, a)) if with_alpha else bytes((r, g, b))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if with_alpha else 2, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- drawing helpers

def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def coverage(inside, x, y, n=4):
    """Fraction of the pixel (x, y) covered by the shape `inside(px, py)`, n x n samples."""
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def over(dst, colour, cover):
    """Paints `colour` (r, g, b) over the opaque colour `dst` with weight `cover`."""
    return mix(dst, colour, cover) if cover > 0 else dst


# A 5 x 7 bitmap font for the few letters that the landscape writes.
GLYPHS = {
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
}


def text_cells(text, x0, y0, cell):
    """Set of the pixel squares (x, y, size) that draw `text` with its top-left at (x0, y0)."""
    squares = []
    for k, ch in enumerate(text):
        for row, line in enumerate(GLYPHS[ch]):
            for col, mark in enumerate(line):
                if mark == "#":
                    squares.append((x0 + (k * 6 + col) * cell, y0 + row * cell, cell))
    return squares


# ---------------------------------------------------------------- daxi_zarn.png

def draw_landscape(width=480, height=320):
    sky_top, sky_low = (40, 90, 190), (170, 215, 250)
    sun_centre, sun_radius = (372.0, 78.0), 34.0
    letters = text_cells("ZARN", 34, 30, 9)

    def hill(x, base, amp, period, phase):
        return base - amp * math.sin(2 * math.pi * x / period + phase)

    def in_house(px, py):
        if 120 <= px < 196 and 222 <= py < 272:
            return True
        # roof: a triangle above the walls
        return 112 <= px < 204 and 186 <= py < 222 and abs(px - 158) <= (py - 186) * 46 / 36

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            c = mix(sky_top, sky_low, y / height)
            # sun with a soft halo
            d = math.hypot(x + 0.5 - sun_centre[0], y + 0.5 - sun_centre[1])
            if d < sun_radius + 18:
                c = over(c, (255, 240, 170), max(0.0, 1 - (d - sun_radius) / 18) * 0.5)
            c = over(c, (255, 214, 60), coverage(
                lambda px, py: math.hypot(px - sun_centre[0], py - sun_centre[1]) < sun_radius, x, y))
            # far hills, then near hills
            c = over(c, (70, 140, 90), coverage(
                lambda px, py: py > hill(px, 200, 26, 300, 0.6), x, y, 2))
            c = over(c, (60, 170, 60), coverage(
                lambda px, py: py > hill(px, 250, 18, 190, 2.1), x, y, 2))
            # a little house: walls, roof, door
            cover = coverage(in_house, x, y, 2)
            if cover > 0:
                colour = (200, 60, 50) if y < 222 else (240, 225, 190)
                c = over(c, colour, cover)
            if 150 <= x < 168 and 244 <= y < 272:
                c = (110, 70, 40)
            row.append(c)
        rows.append(row)
    # the name in the sky, in white blocks with a dark shadow
    for (sx, sy, size) in letters:
        for y in range(sy + 3, sy + size + 3):
            for x in range(sx + 3, sx + size + 3):
                rows[y][x] = mix(rows[y][x], (20, 30, 80), 0.5)
    for (sx, sy, size) in letters:
        for y in range(sy, sy + size):
            for x in range(sx, sx + size):
                rows[y][x] = (255, 255, 255)
    return [[tuple(clamp(v) for v in c) + (255,) for c in row] for row in rows]


# ---------------------------------------------------------------- blue and red pictures
#
# Each is 128 x 160 with three kinds of area:
#   - fully transparent (alpha 0) background, whose colour is a pale pattern (stripes for the
#     blue picture, a chequerboard for the red one): invisible as loaded, shown once opaque;
#   - a partly transparent shape whose alpha rises from 60 at the top to 200 at the bottom;
#   - an opaque shape (alpha 255) in the middle, with a soft one-pixel edge.

PICTURE_W, PICTURE_H = 128, 160


def draw_picture(background, part_colour, opaque_colour, in_part, in_opaque):
    rows = []
    for y in range(PICTURE_H):
        row = []
        for x in range(PICTURE_W):
            r, g, b = background(x, y)
            a = 0
            part = coverage(in_part, x, y)
            if part > 0:
                alpha = 60 + 140 * y / (PICTURE_H - 1)
                r, g, b = part_colour
                a = alpha * part
            solid = coverage(in_opaque, x, y)
            if solid > 0:
                # straight alpha: mixing over the part below, by the standard "over" rule
                src_a = 255 * solid
                out_a = src_a + a * (1 - solid)
                if out_a > 0:
                    r, g, b = ((c1 * src_a + c0 * a * (1 - solid)) / out_a
                               for c0, c1 in zip((r, g, b), opaque_colour))
                a = out_a
            row.append((clamp(r), clamp(g), clamp(b), clamp(a)))
        rows.append(row)
    return rows


def blue_picture():
    def stripes(x, y):
        return (150, 200, 255) if ((x + y) // 8) % 2 == 0 else (225, 240, 255)

    def rounded_rect(px, py):
        # rounded rectangle from (10, 10) to (118, 150), corner radius 18
        qx = min(max(px, 28), 100)
        qy = min(max(py, 28), 132)
        return 10 <= px <= 118 and 10 <= py <= 150 and math.hypot(px - qx, py - qy) <= 18

    def disc(px, py):
        return math.hypot(px - 64, py - 80) <= 34

    return draw_picture(stripes, (30, 110, 255), (0, 40, 160), rounded_rect, disc)


def red_picture():
    def chequer(x, y):
        return (255, 200, 200) if ((x // 16) + (y // 16)) % 2 == 0 else (255, 236, 236)

    def ellipse(px, py):
        return ((px - 64) / 56) ** 2 + ((py - 80) / 72) ** 2 <= 1

    def diamond(px, py):
        return abs(px - 64) + abs(py - 80) <= 38

    return draw_picture(chequer, (235, 40, 40), (150, 0, 20), ellipse, diamond)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "images")
    os.makedirs(out, exist_ok=True)
    landscape = draw_landscape()
    write_png(os.path.join(out, "daxi_zarn.png"), len(landscape[0]), len(landscape), landscape, False)
    for name, picture in (("blue_image.png", blue_picture()), ("red_image.png", red_picture())):
        write_png(os.path.join(out, name), PICTURE_W, PICTURE_H, picture, True)


if __name__ == "__main__":
    main()
