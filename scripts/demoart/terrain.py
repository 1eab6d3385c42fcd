"""Ground pictures: the map's theme backgrounds, plot tiles and road pieces."""
import math

from . import palette as P
from .canvas import Canvas, clamp
from .noise import Fractal, Random, ValueNoise, _hash
from .shapes import capsule, circle, ellipse, lit, mix, shade, union, vertical


def field(width, height, colour_at, step=4, grain_amount=0.0):
    """A picture whose colour comes from colour_at(x, y), sampled every `step` pixels and
    blended in between, plus (grain_amount > 0) a fine grain so the blending never looks flat.
    Big pictures go without grain: it cannot be compressed."""
    gw, gh = width // step + 2, height // step + 2
    grid = [colour_at(gx * step, gy * step) for gy in range(gh) for gx in range(gw)]
    c = Canvas(width, height)
    px = c.px
    for y in range(height):
        gy, ty = divmod(y, step)
        ty /= step
        row0, row1 = gy * gw, (gy + 1) * gw
        for x in range(width):
            gx, tx = divmod(x, step)
            tx /= step
            a, b = grid[row0 + gx], grid[row0 + gx + 1]
            d, e = grid[row1 + gx], grid[row1 + gx + 1]
            grain = (_hash(x, y, 7) - 0.5) * grain_amount if grain_amount else 0.0
            i = 4 * (y * width + x)
            for k in range(3):
                top = a[k] + (b[k] - a[k]) * tx
                bottom = d[k] + (e[k] - d[k]) * tx
                px[i + k] = clamp(top + (bottom - top) * ty + grain)
            px[i + 3] = 1.0
    return c


def _blades(c, x, y, colour, rnd, count=4, height=9.0):
    for _ in range(count):
        lean = rnd.uniform(-0.6, 0.6)
        h = height * rnd.uniform(0.6, 1.2)
        bx = x + rnd.uniform(-4, 4)
        c.fill(*capsule(bx, y, bx + lean * h, y - h, 0.9), colour)


def _flower(c, x, y, petal, rnd):
    for i in range(5):
        a = math.radians(i * 72 + rnd.uniform(0, 30))
        c.fill(*circle(x + 2.4 * math.cos(a), y + 2.4 * math.sin(a), 1.9), petal)
    c.fill(*circle(x, y, 1.5), P.GOLD)


def _soft(colour, cx, cy, r, alpha):
    """A paint that fades from `alpha` in the middle to nothing at distance r."""
    def paint(x, y):
        t = clamp(1.0 - math.hypot(x - cx, (y - cy) * 1.5) / r)
        return colour[:3] + (alpha * t * t,)

    return paint


def meadow(width=1188, height=1920, seed=17):
    broad = Fractal(300, seed, 2)
    mid = Fractal(56, seed + 5, 2)

    def colour_at(x, y):
        t = 0.65 * broad(x, y) + 0.35 * mid(x, y)
        return mix(P.GRASS_DARK, P.GRASS_LIGHT, clamp((t - 0.3) * 2.2))

    c = field(width, height, colour_at)
    rnd = Random(seed)
    # Soft clumps, darker and lighter, so the ground reads as grass at any zoom.
    for _ in range(width * height // 1400):
        x, y = rnd.uniform(0, width), rnd.uniform(0, height)
        dark = rnd.random() < 0.5
        colour = shade(P.GRASS_DARK, 0.85) if dark else shade(P.GRASS_LIGHT, 1.1)
        rx = rnd.uniform(6, 16)
        c.fill(*ellipse(x, y, rx, rx * rnd.uniform(0.5, 0.8)), _soft(colour, x, y, rx, 0.2))
    for _ in range(width * height // 2600):
        x, y = rnd.uniform(0, width), rnd.uniform(0, height)
        dark = rnd.random() < 0.6
        colour = shade(P.GRASS_DARK, 0.82) if dark else shade(P.GRASS_LIGHT, 1.12)
        _blades(c, x, y, colour[:3] + (0.75,), rnd)
    for _ in range(width * height // 30000):
        cx, cy = rnd.uniform(0, width), rnd.uniform(0, height)
        petal = rnd.pick([P.WHITE, P.c("ffd6e8"), P.c("fff1a8"), P.c("c9d8ff")])
        for _ in range(int(rnd.uniform(2, 6))):
            _flower(c, cx + rnd.uniform(-14, 14), cy + rnd.uniform(-10, 10), petal, rnd)
    return c


def desert(width=1188, height=1920, seed=29):
    broad = Fractal(300, seed, 3)
    bend = Fractal(160, seed + 3, 2)

    def colour_at(x, y):
        t = broad(x, y)
        base = mix(P.SAND_DARK, shade(P.SAND, 1.06), clamp((t - 0.25) * 1.6))
        # Wind ripples: long soft waves across the sand, bent a little by the noise.
        wave = 0.5 + 0.5 * math.sin(y / 7.0 + x / 40.0 + bend(x, y) * 5.0)
        return shade(base, 0.975 + 0.035 * wave * wave)

    c = field(width, height, colour_at)
    rnd = Random(seed)
    for _ in range(width * height // 1400):
        x, y = rnd.uniform(0, width), rnd.uniform(0, height)
        colour = shade(P.SAND_DARK, 0.9) if rnd.random() < 0.5 else shade(P.SAND, 1.1)
        rx = rnd.uniform(8, 20)
        c.fill(*ellipse(x, y, rx, rx * 0.6), _soft(colour, x, y, rx, 0.18))
    for _ in range(width * height // 9000):
        x, y = rnd.uniform(0, width), rnd.uniform(0, height)
        r = rnd.uniform(1.5, 4.0)
        stone = shade(P.SAND_DARK, rnd.uniform(0.7, 0.9))
        c.fill(*ellipse(x, y + r * 0.4, r * 1.1, r * 0.6), P.SHADOW)
        c.fill(*ellipse(x, y, r * 1.2, r * 0.8), lit(stone, x, y, r))
    for _ in range(width * height // 60000):
        x, y = rnd.uniform(0, width), rnd.uniform(0, height)
        _blades(c, x, y, P.c("9a9a4e", 0.8), rnd, count=5, height=8)
    return c


def _tile(width, height, seed, base, dark, light, edge):
    """A ground tile that repeats side by side: noise wrapped on the tile's size, an inner
    darkening of `edge` pixels to frame it."""
    n = Fractal(width / 2, seed, 3, wrap_x=2, wrap_y=max(1, round(2 * height / width)))
    scale_y = (height / max(1, round(2 * height / width))) / (width / 2)

    def colour_at(x, y):
        t = n(x, y / scale_y)
        colour = mix(dark, light, clamp((t - 0.2) * 1.6))
        d = min(x, y, width - x, height - y)
        if edge and d < edge:
            colour = shade(colour, 0.78 + 0.22 * d / edge)
        return mix(base, colour, 0.75)

    return field(width, height, colour_at, step=2, grain_amount=0.035)


def _pebbles(c, rnd, count, colour, lo=1.5, hi=3.5, margin=4):
    for _ in range(count):
        x = rnd.uniform(margin, c.width - margin)
        y = rnd.uniform(margin, c.height - margin)
        r = rnd.uniform(lo, hi)
        c.fill(*ellipse(x + 0.5, y + r * 0.5, r * 1.1, r * 0.7), P.SHADOW)
        stone = shade(colour, rnd.uniform(0.85, 1.1))
        c.fill(*ellipse(x, y, r * 1.2, r * 0.85), lit(stone, x, y, r))


def plot_path(seed=31):
    c = _tile(132, 192, seed, P.DIRT, P.DIRT_DARK, P.DIRT_LIGHT, 8)
    _pebbles(c, Random(seed), 26, P.STONE)
    return c


def plot_stone(seed=41):
    c = _tile(132, 192, seed, P.STONE_DARK, shade(P.STONE_DARK, 0.8), P.STONE_DARK, 0)
    rnd = Random(seed)
    rows, cols = 6, 4
    h, w = 192 / rows, 132 / cols
    from .shapes import rounded_rect
    for r in range(rows):
        off = (w / 2) if r % 2 else 0
        for k in range(-1, cols + 1):
            x0 = k * w + off + 2
            y0 = r * h + 2
            colour = shade(P.STONE, rnd.uniform(0.88, 1.08))
            c.fill(*rounded_rect(x0, y0, x0 + w - 4, y0 + h - 4, 6),
                   lit(colour, x0 + w / 2, y0 + h / 2, w / 2, light=0.2, dark=0.2))
    return c


def plot_water(seed=37):
    c = _tile(132, 192, seed, P.WATER, P.WATER_DARK, P.WATER, 10)
    rnd = Random(seed)
    for _ in range(14):
        x, y = rnd.uniform(12, 110), rnd.uniform(12, 180)
        length = rnd.uniform(10, 22)
        pts = [(x + i, y + 2.2 * math.sin(i / 3.5)) for i in range(0, int(length), 2)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.fill(*capsule(ax, ay, bx, by, 1.1), P.WATER_LIGHT[:3] + (0.8,))
    return c


def _road_profile(t, rut, ruts=True):
    """Colour across a road at 0..1 of its width: grass lip, dark edge, dirt with two ruts."""
    d = min(t, 1 - t)
    if d < 0.06:
        return mix(P.GRASS_DARK, P.DIRT_DARK, d / 0.06)
    colour = mix(P.DIRT_DARK, P.DIRT, clamp((d - 0.06) / 0.12))
    for centre in (0.3, 0.7) if ruts else ():
        k = abs(t - centre)
        if k < 0.06:
            colour = shade(colour, 0.9 + 0.1 * (k / 0.06) + rut * 0.03)
    return colour


def road_strip(length, width, vertical, seed=53):
    """A road piece whose look changes only across it, so it stretches along its length."""
    w, h = (width, length) if vertical else (length, width)
    n = ValueNoise(6, seed)

    def colour_at(x, y):
        across, along = (x / w, y) if vertical else (y / h, x)
        return _road_profile(across, n(across * 40, 0))

    return field(w, h, colour_at, step=1)


def road_tile(size=64, seed=59):
    """A square of road surface that repeats in both directions."""
    c = _tile(size, size, seed, P.DIRT, P.DIRT_DARK, P.DIRT_LIGHT, 0)
    _pebbles(c, Random(seed), 8, P.STONE, 1.2, 2.6, margin=4)
    return c


def road_joint(size=64, seed=61):
    """A disc of road for corners and ends, the road's width across: the road's profile turned
    round its centre."""
    r = size / 2

    def colour_at(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r) / size
        return _road_profile(clamp(0.5 - d), 0, ruts=False)

    c = field(size, size, colour_at, step=1)
    for y in range(size):
        for x in range(size):
            cover = clamp(r - math.hypot(x + 0.5 - r, y + 0.5 - r) + 0.5)
            i = 4 * (y * size + x)
            for k in range(4):
                c.px[i + k] *= cover
    return c


def backdrop(width=960, height=540, seed=71):
    """A soft landscape for behind the map on wide screens and behind menus: sky, three rows
    of hills with trees peeking over them, darker towards the edges. Low in detail, so it can
    be shown stretched to twice its size."""
    hills = Fractal(260, seed, 2)
    rnd = Random(seed)
    c = Canvas(width, height)
    c.fill(lambda x, y: -1.0, (0, 0, width, height),
           vertical(P.c("a9d6ee"), P.c("e6f5ee"), 0, height * 0.4))
    for cx, cy, k in ((150, 60, 1.0), (520, 40, 0.8), (800, 90, 1.2)):
        blobs = [circle(cx + dx * k, cy + dy * k, r * k)
                 for dx, dy, r in ((-30, 8, 20), (0, 0, 26), (30, 8, 18), (12, 12, 18))]
        c.fill(*union(*blobs), P.c("ffffff", 0.75))
    rows = ((0.34, P.c("a8d08e"), 10, 0.7), (0.5, P.c("8cc46a"), 15, 0.62),
            (0.7, P.GRASS, 0, 0))
    for i, (level, colour, tree, tone) in enumerate(rows):
        def edge(x, level=level, i=i):
            return height * level + (hills(x + 900 * i, 0) - 0.5) * 0.16 * height

        if tree:
            for _ in range(int(width / tree / 1.6)):
                x = rnd.uniform(0, width)
                r = tree * rnd.uniform(0.7, 1.3)
                y = edge(x) + r * 0.2
                crown = shade(P.LEAF_DARK, tone + 0.25 * rnd.random())
                crown = mix(crown, P.c("cfe8e4"), 0.45 - 0.3 * i)  # haze on the far rows
                c.fill(*union(circle(x, y - r, r), circle(x - r * 0.7, y - r * 0.5, r * 0.7),
                              circle(x + r * 0.7, y - r * 0.5, r * 0.7)), crown)
        bottom = shade(colour, 0.8)
        top = height * level - height * 0.1
        c.fill(lambda x, y, edge=edge: edge(x) - y, (0, top, width, height),
               vertical(colour, bottom, height * level, height))

    def vignette(x, y, r, g, b, a):
        d = math.hypot((x / width - 0.5) * 1.2, y / height - 0.5)
        k = 1.0 - 0.35 * clamp(d - 0.25) ** 1.2
        return r * k, g * k, b * k, a

    c.map_pixels(vignette)
    return c
