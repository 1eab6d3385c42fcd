"""Menu and HUD pictures: panels, buttons, icons, stars, banners, message box, level tiles and
the tutorial's pointing hand. Drawn at the size they are shown (Image stretches its picture
whole, so a panel keeps its corners only at its own size or a size close to it)."""
import math

from . import palette as P
from .canvas import Canvas
from .scenery import padlock
from .shapes import capsule, circle, polygon, ring, rounded_rect, shade, star, union, vertical


def panel(w=560, h=420):
    """A parchment card with a wooden frame."""
    c = Canvas(w, h)
    c.fill(*rounded_rect(6, 12, w - 2, h - 0.5, 26), P.c("1c1a24", 0.35))
    c.shape(*rounded_rect(4, 4, w - 6, h - 10, 24), vertical(P.WOOD, P.WOOD_DARK, 0, h), P.INK, 3.0)
    c.fill(*rounded_rect(18, 18, w - 20, h - 24, 16),
           vertical(shade(P.PANEL, 1.05), P.PANEL, 18, h))
    c.fill(*rounded_rect(18, h - 40, w - 20, h - 24, 10), P.PANEL_DARK[:3] + (0.35,))
    for x, y in ((16, 16), (w - 18, 16), (16, h - 22), (w - 18, h - 22)):
        c.shape(*circle(x, y, 5), P.GOLD, P.INK, 1.5)
    return c


def button(colour, w=240, h=72):
    c = Canvas(w, h)
    c.fill(*rounded_rect(3, 8, w - 3, h - 1, 18), shade(colour, 0.55))
    c.shape(*rounded_rect(3, 2, w - 3, h - 7, 18), vertical(shade(colour, 1.2), colour, 2, h - 7),
            P.INK, 2.5)
    c.fill(*rounded_rect(12, 7, w - 12, h / 2 - 4, 10), P.WHITE[:3] + (0.22,))
    return c


def round_button(colour=P.BLUE, size=88):
    c = Canvas(size, size)
    m = size / 2
    c.fill(*circle(m, m + 4, m - 3), shade(colour, 0.55))
    c.shape(*circle(m, m, m - 4), vertical(shade(colour, 1.2), colour, 4, size - 4), P.INK, 2.5)
    c.fill(*circle(m - m * 0.25, m - m * 0.3, m * 0.28), P.WHITE[:3] + (0.2,))
    return c


def icon(draw, size=64):
    """An icon of `size` pixels drawn by draw(canvas, scale), scale 1 at 64 pixels."""
    c = Canvas(size, size)
    draw(c, size / 64)
    return c


def icon_pause(c, s):
    for x in (22, 42):
        c.shape(*rounded_rect((x - 6) * s, 14 * s, (x + 6) * s, 50 * s, 3 * s), P.WHITE, P.INK, 2.5)


def icon_play(c, s):
    c.shape(*polygon([(22 * s, 12 * s), (52 * s, 32 * s), (22 * s, 52 * s)]), P.WHITE, P.INK, 2.5)


def icon_restart(c, s):
    m = 32 * s
    arc = (lambda x, y: abs(math.hypot(x - m, y - m) - 16 * s) - 4 * s,
           (8 * s, 8 * s, 56 * s, 56 * s))
    gap = polygon([(m, m), (m + 30 * s, m - 30 * s), (m + 30 * s, m)])
    shape = (lambda x, y: max(arc[0](x, y), -gap[0](x, y)), arc[1])
    c.shape(*shape, P.WHITE, P.INK, 2.5)
    c.shape(*polygon([(m + 8 * s, 4 * s), (m + 22 * s, 18 * s), (m + 4 * s, 24 * s)]), P.WHITE,
            P.INK, 2.5)


def icon_menu(c, s):
    for y in (18, 32, 46):
        c.shape(*rounded_rect(14 * s, (y - 4) * s, 50 * s, (y + 4) * s, 4 * s), P.WHITE, P.INK, 2.5)


def icon_close(c, s):
    for a, b in (((18, 18), (46, 46)), ((46, 18), (18, 46))):
        c.shape(*capsule(a[0] * s, a[1] * s, b[0] * s, b[1] * s, 5 * s), P.WHITE, P.INK, 2.5)


def icon_wave(c, s):
    """Two crossed swords: the wave counter's icon."""
    for mirror in (1, -1):
        def px(x):
            return (32 + mirror * (x - 32)) * s
        c.shape(*capsule(px(16), 48 * s, px(46), 14 * s, 3.5 * s), P.STONE_LIGHT, P.INK, 2.0)
        c.shape(*capsule(px(14), 38 * s, px(26), 50 * s, 2.5 * s), P.GOLD, P.INK, 1.8)
        c.shape(*capsule(px(18), 46 * s, px(12), 54 * s, 3 * s), P.WOOD, P.INK, 1.8)


def icon_lock(c, s):
    padlock(c, 32 * s, 36 * s, 1.3 * s)


def star_icon(filled, size=72):
    c = Canvas(size, size)
    m = size / 2
    colour = P.GOLD if filled else P.c("b8ae9c")
    c.shape(*star(m, m + 2, m - 6, m * 0.42),
            vertical(shade(colour, 1.2), shade(colour, 0.85), 0, size), P.INK, 3.0)
    if filled:
        c.fill(*star(m - 4, m - 4, m * 0.3, m * 0.12), P.WHITE[:3] + (0.6,))
    return c


def banner(colour, w=480, h=110):
    """A ribbon for a view's title."""
    c = Canvas(w, h)
    dark = shade(colour, 0.6)
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - 4)
        x1 = w / 2 + side * (w / 2 - 70)
        tail = polygon([(x0, 30), (x1, 30), (x1, 92), (x0, 92), (x0 + side * -22, 61)])
        c.shape(*tail, dark, P.INK, 3.0)
    c.shape(*rounded_rect(44, 14, w - 44, 80, 8), vertical(shade(colour, 1.15), colour, 14, 80),
            P.INK, 3.0)
    c.fill(*rounded_rect(56, 22, w - 56, 36, 6), P.WHITE[:3] + (0.2,))
    return c


def toast(w=520, h=72):
    c = Canvas(w, h)
    c.shape(*rounded_rect(3, 3, w - 3, h - 3, h / 2 - 3), P.c("2b2233", 0.82),
            P.c("f4e6c8", 0.9), 2.0)
    return c


def hud_bar(w=220, h=56):
    """The plate behind one HUD figure (SP, lives, wave), with room on the left for its icon."""
    c = Canvas(w, h)
    c.shape(*rounded_rect(3, 3, w - 3, h - 3, h / 2 - 3),
            vertical(P.c("3a2f3f", 0.85), P.c("2b2233", 0.85), 0, h), P.c("f4e6c8", 0.85), 2.0)
    return c


def level_tile(locked=False, size=160):
    c = Canvas(size, size)
    colour = shade(P.STONE_DARK, 0.9) if locked else P.GREEN_BUTTON
    c.fill(*rounded_rect(4, 10, size - 4, size - 2, 26), shade(colour, 0.55))
    c.shape(*rounded_rect(4, 4, size - 4, size - 10, 26),
            vertical(shade(colour, 1.2), colour, 4, size), P.INK, 3.0)
    c.fill(*rounded_rect(16, 12, size - 16, size / 2 - 10, 16), P.WHITE[:3] + (0.18,))
    if locked:
        padlock(c, size / 2, size / 2 + 4, 1.8)
    return c


def hand():
    """The tutorial's pointing hand, its fingertip at the top-left quarter (pivot 0.3, 0.08)."""
    c = Canvas(72, 84)
    skin, dark = P.c("ffd9b3"), P.c("e0a878")
    palm = union(rounded_rect(16, 30, 58, 72, 14), rounded_rect(16, 2, 30, 44, 7),
                 rounded_rect(30, 26, 42, 48, 6), rounded_rect(41, 30, 53, 50, 6))
    c.shape(*palm, vertical(skin, dark, 0, 84), P.INK, 3.0)
    c.shape(*rounded_rect(20, 70, 56, 82, 4), P.BLUE, P.INK, 2.5)
    c.fill(*capsule(19, 6, 19, 18, 1.2), P.WHITE[:3] + (0.5,))
    return c


def spotlight_ring(size=200):
    """A soft bright ring drawn round the spotlight's hole."""
    c = Canvas(size, size)
    m = size / 2
    for k in range(8):
        c.fill(*ring(m, m, m - 6 - k * 2, 2), P.c("fff3b0", 0.5 - k * 0.06))
    return c
