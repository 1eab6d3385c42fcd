"""Signed distance functions (pixels, negative inside) and paints for Canvas.fill.

Every shape function returns (sdf, box) so a call reads `c.shape(*circle(10, 10, 5), paint)`.
"""
import math

from .canvas import clamp


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)

    def sdf(x, y):
        # Scaled distance: exact on the axes, close enough elsewhere for edges of a pixel.
        dx, dy = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(dx, dy)
        if k == 0:
            return -m
        # Gradient length corrects the scaled distance so the edge stays one pixel soft.
        g = math.hypot(dx / rx, dy / ry)
        return (k - 1.0) * k / g if g > 0 else -m

    return sdf, (cx - rx, cy - ry, cx + rx, cy + ry)


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return sdf, (x0, y0, x1, y1)


def capsule(ax, ay, bx, by, r):
    """A segment from a to b, thickened to radius r with round ends."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r

    return sdf, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def polygon(points):
    """Any simple polygon, given by its corners in order."""
    n = len(points)

    def sdf(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ll = ex * ex + ey * ey or 1e-9
            t = clamp((wx * ex + wy * ey) / ll)
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -d if inside else d

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def star(cx, cy, outer, inner, points=5, turn=-90):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def ring(cx, cy, r, thickness):
    return ((lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2),
            (cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness))


def union(*shapes):
    sdfs = [s for s, _ in shapes]
    boxes = [b for _, b in shapes]
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
           max(b[3] for b in boxes))
    return (lambda x, y: min(s(x, y) for s in sdfs)), box


def cut(shape, hole):
    """`shape` with `hole` taken out."""
    s, box = shape
    h = hole[0]
    return (lambda x, y: max(s(x, y), -h(x, y))), box


def clip(shape, mask):
    """The part of `shape` inside `mask`."""
    s, box = shape
    m = mask[0]
    return (lambda x, y: max(s(x, y), m(x, y))), box


def rotated(shape, cx, cy, degrees):
    """`shape` turned about (cx, cy) by `degrees` (clockwise on the picture, y down)."""
    s, (x0, y0, x1, y1) = shape
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        return s(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)

    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    xs = [cx + (px - cx) * ca - (py - cy) * sa for px, py in corners]
    ys = [cy + (px - cx) * sa + (py - cy) * ca for px, py in corners]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


# -- paints -----------------------------------------------------------------------------------

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def lit(color, cx, cy, radius, light=0.28, dark=0.32):
    """A round body lit from the upper left: lighter towards (cx - r/3, cy - r/3), darker on
    the far side. `color` is a 0..1 tuple."""
    hx, hy = cx - radius * 0.35, cy - radius * 0.4
    hi = tuple(min(1.0, c + (1 - c) * light) for c in color[:3]) + color[3:]
    lo = tuple(c * (1 - dark) for c in color[:3]) + color[3:]

    def smooth(x, y):
        t = clamp(math.hypot(x - hx, y - hy) / (radius * 1.7))
        if t < 0.45:
            return mix(hi, color, t / 0.45)
        return mix(color, lo, (t - 0.45) / 0.55)

    return smooth


def vertical(top, bottom, y0, y1):
    """A gradient from `top` at y0 to `bottom` at y1."""
    span = (y1 - y0) or 1

    def paint(x, y):
        return mix(top, bottom, clamp((y - y0) / span))

    return paint


def shade(color, k):
    """`color` darkened (k < 1) or lightened towards white (k > 1)."""
    if k <= 1:
        return tuple(c * k for c in color[:3]) + tuple(color[3:])
    t = k - 1
    return tuple(c + (1 - c) * t for c in color[:3]) + tuple(color[3:])
