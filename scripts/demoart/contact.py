"""A contact sheet of the project's art on a checkerboard, to look at everything at once."""
import os
import struct
import zlib

from .canvas import Canvas


def read_png(path):
    """Reads an 8-bit RGBA PNG without interlacing (what Canvas writes) -> Canvas."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                raise ValueError(f"{path}: only 8-bit RGBA pictures are read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    c = Canvas(width, height)
    stride = 4 * width
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = prev[i]
            ul = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else ul
                row[i] = (row[i] + best) & 255
        for x in range(width):
            r, g, b, a = (v / 255.0 for v in row[4 * x:4 * x + 4])
            c.px[4 * (y * width + x):4 * (y * width + x) + 4] = [r * a, g * a, b * a, a]
        prev = row
    return c


def shrink(c, k):
    """Every k-th pixel (enough to look at a big picture on the sheet)."""
    out = Canvas(c.width // k, c.height // k)
    for y in range(out.height):
        for x in range(out.width):
            i, j = 4 * (y * out.width + x), 4 * (y * k * c.width + x * k)
            out.px[i:i + 4] = c.px[j:j + 4]
    return out


def contact_sheet(project, out_path, width=1400):
    art = os.path.join(project, "Assets", "Art")
    files = sorted(os.path.join(d, f) for d, _, fs in os.walk(art) for f in fs
                   if f.endswith(".png"))
    pictures = []
    for f in files:
        c = read_png(f)
        k = max(1, (max(c.width, c.height) + 399) // 400)
        pictures.append((os.path.relpath(f, art), shrink(c, k) if k > 1 else c))
    x = y = shelf = 0
    places = []
    for name, c in pictures:
        if x + c.width + 8 > width:
            x, y, shelf = 0, y + shelf + 8, 0
        places.append((name, c, x + 8, y + 8))
        x += c.width + 8
        shelf = max(shelf, c.height)
    sheet = Canvas(width, y + shelf + 16, (255, 255, 255, 255))
    for yy in range(sheet.height):
        for xx in range(sheet.width):
            if (xx // 16 + yy // 16) % 2:
                i = 4 * (yy * width + xx)
                sheet.px[i:i + 3] = [0.85, 0.85, 0.88]
    for name, c, px, py in places:
        sheet.paste(c, px, py)
        print(f"  {name} at ({px}, {py}) {c.width}x{c.height}")
    sheet.save(out_path)
