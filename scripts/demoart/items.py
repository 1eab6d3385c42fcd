"""Still pictures of play: tower bases, projectiles, hit effects, the base, coin, hearts, health
bar and range ring."""
import math

from . import palette as P
from .canvas import Canvas
from .scenery import ground_shadow, padlock
from .shapes import (capsule, circle, ellipse, lit, polygon, ring, rounded_rect, shade, star,
                     union, vertical)

LINE = 3.0


def _stone_base(c, top, side, band):
    """A round tower base seen from above at a slant, 80 x 80."""
    ground_shadow(c, 40, 66, 36, 10)
    c.shape(*union(rounded_rect(8, 34, 72, 64, 8), ellipse(40, 62, 32, 10)),
            vertical(side, shade(side, 0.7), 30, 72), P.INK, LINE)
    for x in (18, 30, 42, 54, 64):
        c.fill(*capsule(x, 42, x, 62, 0.8), shade(side, 0.6)[:3] + (0.8,))
    c.fill(*capsule(10, 50, 70, 50, 0.8), shade(side, 0.6)[:3] + (0.8,))
    c.shape(*ellipse(40, 34, 32, 16), band, P.INK, LINE)
    c.fill(*ellipse(40, 33, 26, 12), lit(top, 40, 33, 26, light=0.15, dark=0.25))


def arrow_base():
    c = Canvas(80, 80)
    _stone_base(c, P.WOOD, P.STONE, P.STONE_LIGHT)
    for a in range(0, 360, 45):
        x = 40 + 29 * math.cos(math.radians(a))
        y = 34 + 14 * math.sin(math.radians(a))
        c.shape(*rounded_rect(x - 4, y - 6, x + 4, y + 2, 2), P.STONE_LIGHT, P.INK, 1.5)
    c.shape(*rounded_rect(30, 48, 50, 58, 3), P.BLUE, P.INK, 1.5)
    return c


def cannon_base():
    c = Canvas(80, 80)
    _stone_base(c, shade(P.STONE_DARK, 0.8), shade(P.STONE_DARK, 1.05), P.STONE)
    for a in range(0, 360, 60):
        x = 40 + 30 * math.cos(math.radians(a))
        y = 34 + 15 * math.sin(math.radians(a))
        c.shape(*circle(x, y, 3), P.GOLD_DARK, P.INK, 1.2)
    c.shape(*rounded_rect(30, 48, 50, 58, 3), P.RED, P.INK, 1.5)
    return c


def frost_base():
    c = Canvas(80, 80)
    _stone_base(c, shade(P.ICE, 0.7), shade(P.STONE, 1.1), P.ICE)
    c.shape(*rounded_rect(30, 48, 50, 58, 3), P.ICE, P.INK, 1.5)
    return c


def arrow():
    c = Canvas(36, 12)
    c.shape(*capsule(4, 6, 28, 6, 1.3), P.WOOD_DARK, P.INK, 1.2)
    c.shape(*polygon([(26, 1.5), (35, 6), (26, 10.5)]), P.STONE_LIGHT, P.INK, 1.2)
    c.shape(*polygon([(1, 2), (9, 6), (1, 10)]), P.RED, P.INK, 1.0)
    return c


def cannonball():
    c = Canvas(22, 22)
    c.shape(*circle(11, 11, 8), lit(shade(P.STONE_DARK, 0.6), 11, 11, 8, light=0.5), P.INK, 2.0)
    c.fill(*circle(8, 8, 2), P.WHITE[:3] + (0.7,))
    return c


def frost_shard():
    c = Canvas(28, 14)
    c.fill(*ellipse(12, 7, 12, 6), P.ICE[:3] + (0.35,))
    c.shape(*polygon([(2, 7), (14, 2), (27, 7), (14, 12)]), lit(P.ICE, 12, 6, 10, light=0.6),
            P.BLUE_DARK, 1.2)
    return c


def spark():
    """A hit burst: a star of light over a soft ring, 48 x 48."""
    c = Canvas(48, 48)
    c.fill(*circle(24, 24, 20), P.GOLD[:3] + (0.25,))
    c.fill(*star(24, 24, 22, 8, 8, turn=-90), P.c("fff3b0", 0.95))
    c.fill(*star(24, 24, 13, 5, 8, turn=-67.5), P.WHITE)
    return c


def smoke():
    c = Canvas(48, 48)
    for x, y, r in ((18, 28, 12), (30, 26, 13), (24, 18, 11)):
        c.fill(*circle(x, y, r), lit(P.c("d8d8dc", 0.85), 22, 20, 18, light=0.3, dark=0.3))
    return c


def frost_burst():
    c = Canvas(48, 48)
    c.fill(*circle(24, 24, 20), P.ICE[:3] + (0.35,))
    for a in range(0, 360, 60):
        x = 24 + 18 * math.cos(math.radians(a))
        y = 24 + 18 * math.sin(math.radians(a))
        c.fill(*capsule(24, 24, x, y, 2.2), P.WHITE[:3] + (0.9,))
    return c


def coin(size=32):
    c = Canvas(size, size)
    r = size / 2 - 2
    m = size / 2
    c.shape(*circle(m, m, r), lit(P.GOLD, m, m, r, light=0.45, dark=0.25), P.GOLD_DARK, 2.0)
    c.fill(*ring(m, m, r * 0.68, 1.6), P.GOLD_DARK[:3] + (0.8,))
    c.fill(*star(m, m, r * 0.45, r * 0.2), P.c("fff3b0"))
    return c


def heart(size=32):
    c = Canvas(size, size)
    s = size / 32
    shape = union(circle(11 * s, 12 * s, 7 * s), circle(21 * s, 12 * s, 7 * s),
                  polygon([(4.6 * s, 15 * s), (27.4 * s, 15 * s), (16 * s, 28 * s)]))
    c.shape(*shape, lit(P.RED, 14 * s, 12 * s, 12 * s, light=0.35), P.INK, 2.0)
    c.fill(*ellipse(10 * s, 10 * s, 3 * s, 2 * s), P.WHITE[:3] + (0.7,))
    return c


def castle():
    """The base the monsters walk to: a small keep with a flag, 160 x 150."""
    c = Canvas(160, 150)
    ground_shadow(c, 80, 136, 70, 12)
    wall = rounded_rect(20, 64, 140, 136, 6)
    c.shape(*wall, vertical(P.STONE_LIGHT, P.STONE_DARK, 64, 136), P.INK, LINE)
    for x in range(20, 140, 20):
        c.shape(*rounded_rect(x + 2, 54, x + 14, 68, 2), P.STONE_LIGHT, P.INK, 2.0)
    for y in (84, 104, 124):
        c.fill(*capsule(22, y, 138, y, 0.8), shade(P.STONE_DARK, 0.8))
    keep = rounded_rect(56, 26, 104, 100, 4)
    c.shape(*keep, vertical(shade(P.STONE_LIGHT, 1.1), P.STONE, 26, 100), P.INK, LINE)
    for x in (56, 72, 88):
        c.shape(*rounded_rect(x + 1, 16, x + 15, 30, 2), shade(P.STONE_LIGHT, 1.1), P.INK, 2.0)
    c.shape(*union(rounded_rect(68, 106, 92, 136, 0), circle(80, 106, 12)), P.WOOD_DARK, P.INK,
            2.5)
    c.fill(*capsule(80, 96, 80, 136, 0.8), P.INK)
    c.shape(*rounded_rect(74, 50, 86, 68, 5), P.INK, None)
    c.shape(*capsule(80, 2, 80, 20, 1.3), P.WOOD_DARK, P.INK, 1.2)
    c.shape(*polygon([(81, 3), (106, 9), (81, 16)]), P.BLUE, P.INK, 1.5)
    return c


def healthbar_back():
    c = Canvas(64, 12)
    c.shape(*rounded_rect(1.5, 1.5, 62.5, 10.5, 4), P.c("3a2f3f", 0.85), P.INK, 1.5)
    return c


def healthbar_fill(colour):
    """The bar's filling, 60 x 8; its look does not change along its width, so it can be
    shortened by its width (or its scale) as the monster loses health."""
    c = Canvas(60, 8)
    c.fill(*rounded_rect(0, 0, 60, 8, 2), vertical(shade(colour, 1.35), shade(colour, 0.8), 0, 8))
    c.fill(*rounded_rect(1, 1, 59, 3, 1), P.WHITE[:3] + (0.35,))
    return c


def range_ring(size=256):
    c = Canvas(size, size)
    m = size / 2
    c.fill(*circle(m, m, m - 3), P.c("ffffff", 0.14))
    c.fill(*ring(m, m, m - 3, 3), P.c("ffffff", 0.85))
    for i in range(36):
        a0 = math.radians(i * 10)
        a1 = a0 + math.radians(5)
        r = m - 10
        c.fill(*capsule(m + r * math.cos(a0), m + r * math.sin(a0), m + r * math.cos(a1),
                        m + r * math.sin(a1), 1.0), P.c("ffffff", 0.5))
    return c


def lock_badge(size=48):
    c = Canvas(size, size)
    m = size / 2
    c.shape(*circle(m, m, m - 2), P.c("3a2f3f", 0.85), P.INK, 2.0)
    padlock(c, m, m + 3, size / 48)
    return c


def tower_icon(base, gun):
    """A tower as one picture for build menus, 96 x 104: the base with its turret aimed up
    and to the right."""
    c = Canvas(96, 104)
    c.paste(base, 8, 22)
    # The turret picture turns about its pixel (32, 32); place that over the base's top.
    turned = _turned(gun, 32, 32, 30)
    c.paste(turned, 48 - turned.width // 2, 55 - 8 - turned.height // 2)
    return c


def _turned(picture, cx, cy, degrees):
    """`picture` turned counter-clockwise by `degrees` about its pixel (cx, cy), on a square
    canvas centred on that point, sampled between pixels so the edges stay smooth."""
    r = int(math.ceil(math.hypot(max(cx, picture.width - cx), max(cy, picture.height - cy))))
    out = Canvas(2 * r, 2 * r)
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    w, h, src = picture.width, picture.height, picture.px

    def texel(ix, iy, k):
        if 0 <= ix < w and 0 <= iy < h:
            return src[4 * (iy * w + ix) + k]
        return 0.0

    for y in range(2 * r):
        for x in range(2 * r):
            dx, dy = x + 0.5 - r, y + 0.5 - r
            # The inverse turn (y down on pictures, so counter-clockwise on screen).
            sx = cx + dx * ca - dy * sa - 0.5
            sy = cy + dx * sa + dy * ca - 0.5
            ix, iy = math.floor(sx), math.floor(sy)
            tx, ty = sx - ix, sy - iy
            j = 4 * (y * 2 * r + x)
            for k in range(4):
                top = texel(ix, iy, k) * (1 - tx) + texel(ix + 1, iy, k) * tx
                bottom = texel(ix, iy + 1, k) * (1 - tx) + texel(ix + 1, iy + 1, k) * tx
                out.px[j + k] = top * (1 - ty) + bottom * ty
    return out
