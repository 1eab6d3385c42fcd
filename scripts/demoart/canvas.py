"""A picture of premultiplied RGBA floats with antialiased filling and PNG output.

Shapes are given as signed distance functions (negative inside, in pixels); a pixel is covered
by clamp(0.5 - distance) at its centre, which gives smooth one-pixel edges without
supersampling. Only the standard library is used, so the art builds wherever Python 3 runs.
"""
import os
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def rgba(color, alpha=None):
    """(r, g, b) or (r, g, b, a) in 0..255 -> straight floats 0..1."""
    a = color[3] / 255.0 if len(color) > 3 else 1.0
    if alpha is not None:
        a *= alpha
    return (color[0] / 255.0, color[1] / 255.0, color[2] / 255.0, a)


def _bytewise_difference(a, b):
    """(a[i] - b[i]) mod 256 for every byte, computed on whole rows as big integers: each
    byte's top bit is set in a and cleared in b first, so no borrow crosses into the next
    byte, then the top bits are put right."""
    n = len(a)
    high = int.from_bytes(b"\x80" * n, "big")
    x, y = int.from_bytes(a, "big"), int.from_bytes(b, "big")
    d = ((x | high) - (y & ~high)) ^ ((x ^ ~y) & high)
    return (d & ((1 << (8 * n)) - 1)).to_bytes(n, "big")


class Canvas:
    def __init__(self, width, height, fill=None):
        self.width, self.height = width, height
        n = width * height
        if fill is None:
            self.px = [0.0] * (4 * n)
        else:
            r, g, b, a = rgba(fill)
            self.px = [r * a, g * a, b * a, a] * n

    # -- compositing ------------------------------------------------------------------------

    def blend(self, x, y, r, g, b, a):
        """Puts a straight-alpha colour over pixel (x, y)."""
        if a <= 0.0:
            return
        i = 4 * (y * self.width + x)
        px = self.px
        k = 1.0 - a
        px[i] = r * a + px[i] * k
        px[i + 1] = g * a + px[i + 1] * k
        px[i + 2] = b * a + px[i + 2] * k
        px[i + 3] = a + px[i + 3] * k

    def get(self, x, y):
        """Straight-alpha colour of pixel (x, y)."""
        i = 4 * (y * self.width + x)
        a = self.px[i + 3]
        if a <= 0.0:
            return (0.0, 0.0, 0.0, 0.0)
        return (self.px[i] / a, self.px[i + 1] / a, self.px[i + 2] / a, a)

    def fill(self, sdf, box, paint, alpha=1.0):
        """Covers the shape `sdf` inside box (x0, y0, x1, y1) with `paint`: a colour tuple of
        0..1 floats or a function (x, y) -> colour. Outside the box nothing is touched."""
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.width, int(x1) + 2), min(self.height, int(y1) + 2)
        flat = not callable(paint)
        for y in range(y0, y1):
            py = y + 0.5
            for x in range(x0, x1):
                px = x + 0.5
                d = sdf(px, py)
                if d >= 0.5:
                    continue
                cover = 1.0 if d <= -0.5 else 0.5 - d
                r, g, b, a = paint if flat else paint(px, py)
                self.blend(x, y, r, g, b, a * cover * alpha)

    def shape(self, sdf, box, paint, outline=None, width=2.0, alpha=1.0):
        """A filled shape with an outline of `width` pixels around it (drawn underneath)."""
        if outline is not None:
            w = width
            self.fill(lambda x, y: sdf(x, y) - w, (box[0] - w, box[1] - w, box[2] + w, box[3] + w),
                      outline, alpha)
        self.fill(sdf, box, paint, alpha)

    def paste(self, other, ox, oy):
        """Draws another canvas over this one with its top-left corner at (ox, oy)."""
        for y in range(other.height):
            ty = y + oy
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = x + ox
                if not 0 <= tx < self.width:
                    continue
                j = 4 * (y * other.width + x)
                a = other.px[j + 3]
                if a <= 0.0:
                    continue
                i = 4 * (ty * self.width + tx)
                k = 1.0 - a
                for c in range(3):
                    self.px[i + c] = other.px[j + c] + self.px[i + c] * k
                self.px[i + 3] = a + self.px[i + 3] * k

    def map_pixels(self, fn):
        """Replaces each pixel's straight colour by fn(x, y, r, g, b, a)."""
        w = self.width
        for y in range(self.height):
            for x in range(w):
                r, g, b, a = fn(x, y, *self.get(x, y))
                i = 4 * (y * w + x)
                self.px[i:i + 4] = [r * a, g * a, b * a, a]

    # -- output -----------------------------------------------------------------------------

    def rows(self):
        """The picture as straight-alpha RGBA bytes, one bytes object per row."""
        px = self.px
        out = []
        for y in range(self.height):
            row = bytearray()
            base = 4 * y * self.width
            for x in range(self.width):
                i = base + 4 * x
                a = px[i + 3]
                if a <= 0.0:
                    row += b"\x00\x00\x00\x00"
                    continue
                row.append(int(clamp(px[i] / a) * 255 + 0.5))
                row.append(int(clamp(px[i + 1] / a) * 255 + 0.5))
                row.append(int(clamp(px[i + 2] / a) * 255 + 0.5))
                row.append(int(clamp(a) * 255 + 0.5))
            out.append(bytes(row))
        return out

    def png_bytes(self):
        # Each row is stored as its difference from the row above (PNG filter "Up"), which
        # makes smooth ground compress to a fraction of its raw size.
        rows = bytearray()
        previous = None
        for row in self.rows():
            if previous is None:
                rows.append(0)
                rows += row
            else:
                rows.append(2)
                rows += _bytewise_difference(row, previous)
            previous = row

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
        png += chunk(b"IEND", b"")
        return png

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(self.png_bytes())
        os.replace(tmp, path)
