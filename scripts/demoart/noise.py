"""Deterministic value noise: the same seed gives the same field on every machine."""
import math


def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


class ValueNoise:
    """Smooth noise in 0..1 with features about `cell` pixels wide; `wrap` (in cells) makes it
    tile."""

    def __init__(self, cell, seed, wrap_x=0, wrap_y=0):
        self.cell, self.seed = float(cell), seed
        self.wrap_x, self.wrap_y = wrap_x, wrap_y

    def _at(self, ix, iy):
        if self.wrap_x:
            ix %= self.wrap_x
        if self.wrap_y:
            iy %= self.wrap_y
        return _hash(ix, iy, self.seed)

    def __call__(self, x, y):
        fx, fy = x / self.cell, y / self.cell
        ix, iy = math.floor(fx), math.floor(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a, b = self._at(ix, iy), self._at(ix + 1, iy)
        c, d = self._at(ix, iy + 1), self._at(ix + 1, iy + 1)
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty


class Fractal:
    """Octaves of value noise summed, in 0..1."""

    def __init__(self, cell, seed, octaves=3, wrap_x=0, wrap_y=0):
        self.layers = [ValueNoise(cell / (2 ** i), seed + 17 * i, wrap_x * 2 ** i, wrap_y * 2 ** i)
                       for i in range(octaves)]

    def __call__(self, x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in self.layers:
            total += layer(x, y) * w
            weight += w
            w *= 0.5
        return total / weight


class Random:
    """A small linear congruential generator: the same numbers everywhere, every run."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF or 1

    def random(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.random()

    def pick(self, items):
        return items[min(len(items) - 1, int(self.random() * len(items)))]
