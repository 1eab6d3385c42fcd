"""Decorations of the map (lower and upper layer) and the tower beds."""
import math

from . import palette as P
from .canvas import Canvas
from .noise import Random
from .shapes import (capsule, circle, clip, cut, ellipse, lit, polygon, rotated, rounded_rect,
                     ring, shade, union, vertical)

LINE = 2.0  # outline width of every map item


def ground_shadow(c, cx, cy, rx, ry):
    c.fill(*ellipse(cx, cy, rx, ry), P.SHADOW)


def leaf_ball(c, blobs, colour, rnd, outline=True):
    """A crown of leaves from overlapping circles (cx, cy, r): outline, shading and a few
    darker and lighter tufts."""
    crown = union(*[circle(*b) for b in blobs])
    cx = sum(b[0] for b in blobs) / len(blobs)
    cy = sum(b[1] for b in blobs) / len(blobs)
    r = max(b[2] for b in blobs) * 1.3
    c.shape(*crown, lit(colour, cx, cy, r), P.INK if outline else None, LINE)
    sdf = crown[0]
    for _ in range(len(blobs) * 3):
        x, y = rnd.uniform(crown[1][0], crown[1][2]), rnd.uniform(crown[1][1], crown[1][3])
        if sdf(x, y) > -5:
            continue
        light = y < cy
        tuft = shade(colour, 1.18) if light else shade(colour, 0.8)
        c.fill(*circle(x, y, rnd.uniform(3, 6)), tuft[:3] + (0.55,))


def tree():
    c = Canvas(96, 128)
    rnd = Random(3)
    ground_shadow(c, 50, 118, 30, 8)
    c.shape(*rounded_rect(41, 78, 55, 120, 4), vertical(P.WOOD, P.WOOD_DARK, 78, 120), P.INK, LINE)
    blobs = [(48, 50, 30), (28, 62, 18), (68, 62, 18), (40, 30, 18), (58, 32, 17)]
    leaf_ball(c, blobs, P.LEAF, rnd)
    for x, y in ((36, 46), (60, 58), (48, 70)):
        c.fill(*circle(x, y, 3), P.RED)
        c.fill(*circle(x - 1, y - 1, 1), P.WHITE[:3] + (0.7,))
    return c


def pine():
    c = Canvas(80, 128)
    ground_shadow(c, 42, 120, 24, 6)
    c.shape(*rounded_rect(35, 96, 45, 122, 3), vertical(P.WOOD, P.WOOD_DARK, 96, 122), P.INK, LINE)
    for i, (top, bottom, half) in enumerate(((8, 50, 20), (30, 78, 28), (52, 104, 36))):
        tri = polygon([(40, top), (40 + half, bottom), (40 - half, bottom)])
        colour = shade(P.LEAF_DARK, 1.0 + 0.08 * (2 - i))
        c.shape(*tri, vertical(shade(colour, 1.25), shade(colour, 0.85), top, bottom), P.INK, LINE)
    return c


def bush():
    c = Canvas(80, 56)
    ground_shadow(c, 40, 48, 34, 7)
    leaf_ball(c, [(22, 32, 16), (42, 26, 20), (60, 34, 15), (40, 38, 16)], P.LEAF_LIGHT, Random(5))
    return c


def rock():
    c = Canvas(72, 52)
    ground_shadow(c, 36, 44, 32, 7)
    body = polygon([(8, 40), (14, 20), (30, 10), (50, 12), (64, 26), (66, 42), (40, 46)])
    c.shape(*body, lit(P.STONE, 34, 28, 30), P.INK, LINE)
    c.fill(*polygon([(18, 22), (30, 13), (44, 15), (30, 24)]), P.STONE_LIGHT[:3] + (0.7,))
    c.fill(*capsule(44, 26, 54, 36, 0.9), P.STONE_DARK)
    return c


def flowers():
    c = Canvas(64, 40)
    rnd = Random(9)
    for x, y, petal in ((14, 22, P.WHITE), (30, 14, P.c("ffd6e8")), (46, 24, P.c("fff1a8")),
                        (24, 30, P.c("c9d8ff")), (52, 12, P.WHITE)):
        c.fill(*capsule(x, y, x + rnd.uniform(-2, 2), y + 10, 1.0), P.LEAF_DARK)
        for i in range(5):
            a = math.radians(i * 72)
            c.shape(*circle(x + 3.2 * math.cos(a), y + 3.2 * math.sin(a), 2.6), petal, P.INK, 1.0)
        c.fill(*circle(x, y, 2.0), P.GOLD)
    return c


def stump():
    c = Canvas(64, 48)
    ground_shadow(c, 32, 40, 26, 6)
    c.shape(*rounded_rect(14, 16, 50, 40, 6), vertical(P.WOOD, P.WOOD_DARK, 16, 40), P.INK, LINE)
    c.shape(*ellipse(32, 17, 18, 7), P.DIRT_LIGHT, P.INK, LINE)
    for r in (4, 9, 13):
        rim = cut(ellipse(32, 17, r, r * 0.4), ellipse(32, 17, r - 1.2, r * 0.4 - 1.0))
        c.fill(*rim, P.WOOD[:3] + (0.7,))
    return c


def mushrooms():
    c = Canvas(56, 48)
    for x, y, s in ((18, 30, 1.0), (38, 36, 0.75)):
        ground_shadow(c, x, y + 10 * s, 12 * s, 3)
        c.shape(*rounded_rect(x - 4 * s, y - 2, x + 4 * s, y + 10 * s, 3), P.c("f3ead8"), P.INK,
                1.5)
        dome = clip(ellipse(x, y - 2 * s, 14 * s, 12 * s),
                    rounded_rect(x - 16 * s, y - 16 * s, x + 16 * s, y - 1 * s, 0))
        c.shape(*dome, lit(P.RED, x, y - 6 * s, 12 * s), P.INK, 1.5)
        for dx, dy in ((-5, -8), (4, -9), (0, -3)):
            c.fill(*circle(x + dx * s, y + dy * s, 2 * s), P.WHITE)
    return c


def cloud():
    c = Canvas(160, 88)
    blobs = [(48, 52, 26), (80, 40, 32), (112, 52, 24), (66, 60, 20), (98, 62, 20)]
    shape = union(*[circle(*b) for b in blobs])
    c.fill(*shape, vertical(P.c("ffffff", 0.9), P.c("dce6f5", 0.85), 10, 84))
    return c


def canopy():
    """Leaves hanging over the map's edge, drawn above the monsters."""
    c = Canvas(160, 120)
    rnd = Random(13)
    blobs = [(20, 10, 34), (62, 4, 30), (100, 14, 28), (140, 6, 30), (44, 40, 24), (118, 40, 22),
             (80, 34, 22)]
    leaf_ball(c, blobs, P.LEAF_DARK, rnd)
    return c


def bird_flock():
    c = Canvas(96, 48)
    for x, y, s in ((20, 24, 1.0), (48, 14, 0.8), (72, 30, 0.9)):
        for side in (-1, 1):
            c.fill(*capsule(x, y, x + side * 10 * s, y - 5 * s, 1.6), P.INK)
    return c


# -- tower beds ---------------------------------------------------------------------------------

def _pad(c, top, side, rim):
    """The round platform of a bed seen from above at a slant: side, rim and top."""
    ground_shadow(c, 48, 50, 44, 12)
    c.shape(*ellipse(48, 38, 44, 22), vertical(side, shade(side, 0.75), 24, 60), P.INK, LINE)
    c.fill(*ellipse(48, 31, 42, 19), rim)
    c.fill(*ellipse(48, 31, 36, 15), lit(top, 48, 31, 36, light=0.2, dark=0.18))


def bed():
    c = Canvas(96, 64)
    _pad(c, P.STONE_LIGHT, P.STONE_DARK, P.STONE)
    # The build mark: a dashed gold ring and a plus, so a free bed reads as "build here".
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = a0 + math.radians(16)
        c.fill(*capsule(48 + 26 * math.cos(a0), 31 + 10.5 * math.sin(a0),
                        48 + 26 * math.cos(a1), 31 + 10.5 * math.sin(a1), 1.6), P.GOLD)
    c.shape(*capsule(40, 31, 56, 31, 2.6), P.GOLD, P.GOLD_DARK, 1.0)
    c.shape(*capsule(48, 25, 48, 37, 2.6), P.GOLD, P.GOLD_DARK, 1.0)
    return c


def bed_wood():
    c = Canvas(96, 64)
    _pad(c, P.DIRT_LIGHT, P.WOOD_DARK, P.WOOD)
    for dx in (-18, -6, 6, 18):
        c.fill(*capsule(48 + dx, 19, 48 + dx, 43, 0.8), P.WOOD_DARK[:3] + (0.7,))
    for x, y in ((24, 31), (72, 31)):
        c.fill(*circle(x, y, 1.6), P.INK)
    return c


def bed_lock():
    c = Canvas(96, 64)
    _pad(c, shade(P.STONE_DARK, 0.95), shade(P.STONE_DARK, 0.6), shade(P.STONE_DARK, 0.8))
    # Cracks and two crossed chains: plainly not a place to build.
    for a, b in (((26, 24), (36, 30)), ((36, 30), (34, 38)), ((62, 36), (72, 30))):
        c.fill(*capsule(*a, *b, 0.9), P.INK[:3] + (0.6,))
    for (ax, ay), (bx, by) in (((10, 22), (86, 44)), ((10, 44), (86, 22))):
        n = 9
        for i in range(n):
            t = (i + 0.5) / n
            x, y = ax + (bx - ax) * t, ay + (by - ay) * t
            turn = math.degrees(math.atan2(by - ay, bx - ax))
            link = rotated(ellipse(x, y, 5, 3), x, y, turn)
            c.fill(*link, P.INK, alpha=0.9)
            inner = rotated(ellipse(x, y, 3.4, 1.6), x, y, turn)
            c.fill(*inner, P.STONE_LIGHT)
    padlock(c, 48, 34, 1.0)
    return c


def padlock(c, cx, cy, s):
    """A gold padlock centred on (cx, cy), body 22 x 17 pixels at s = 1."""
    upper = rounded_rect(cx - 14 * s, cy - 20 * s, cx + 14 * s, cy - 4 * s, 0)
    c.shape(*clip(ring(cx, cy - 6 * s, 7 * s, 3.4 * s), upper), P.STONE_LIGHT, P.INK, 1.5)
    body = rounded_rect(cx - 11 * s, cy - 6 * s, cx + 11 * s, cy + 11 * s, 3 * s)
    c.shape(*body, vertical(shade(P.GOLD, 1.15), P.GOLD_DARK, cy - 6 * s, cy + 11 * s), P.INK, 1.8)
    c.fill(*circle(cx, cy + 1.5 * s, 2.6 * s), P.INK)
    c.fill(*capsule(cx, cy + 2 * s, cx, cy + 7 * s, 1.2 * s), P.INK)


# -- desert decorations ------------------------------------------------------------------------

def cactus():
    c = Canvas(64, 96)
    ground_shadow(c, 32, 88, 22, 6)
    green = P.c("5b9a4a")
    body = union(rounded_rect(24, 10, 40, 90, 8), rounded_rect(8, 34, 20, 60, 6),
                 rounded_rect(8, 52, 30, 62, 5), rounded_rect(44, 24, 56, 50, 6),
                 rounded_rect(34, 42, 56, 52, 5))
    c.shape(*body, lit(green, 28, 40, 30, light=0.25), P.INK, LINE)
    for x0, y0, y1 in ((32, 16, 86), (14, 38, 56), (50, 28, 46)):
        c.fill(*capsule(x0, y0, x0, y1, 0.8), shade(green, 0.7))
    rnd = Random(21)
    for _ in range(14):
        x, y = rnd.uniform(26, 38), rnd.uniform(14, 84)
        c.fill(*capsule(x, y, x + rnd.uniform(-3, 3), y - 2, 0.5), P.c("f4ecd0"))
    c.shape(*circle(32, 11, 4), P.c("ff8fb1"), P.INK, 1.5)
    return c


def dry_bush():
    c = Canvas(72, 48)
    ground_shadow(c, 36, 42, 28, 5)
    rnd = Random(23)
    twig = P.c("9c7b4f")
    for _ in range(16):
        a = math.radians(rnd.uniform(200, 340))
        r = rnd.uniform(14, 26)
        x1, y1 = 36 + r * math.cos(a) * 1.2, 40 + r * math.sin(a)
        c.fill(*capsule(36, 40, x1, y1, 1.4), P.INK)
        c.fill(*capsule(36, 40, x1, y1, 0.7), twig)
    return c
