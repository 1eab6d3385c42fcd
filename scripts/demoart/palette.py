"""The demo's colours, shared by every picture so they sit together on one screen.
Values are 0..1 (r, g, b, a)."""


def c(hex_rgb, a=1.0):
    v = int(hex_rgb.lstrip("#"), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a)


INK = c("2b2233")           # every outline
SHADOW = c("1c1a24", 0.28)  # soft ground shadows
WHITE = c("ffffff")

GRASS = c("6fae4f")
GRASS_DARK = c("4f8c3c")
GRASS_LIGHT = c("8cc463")
SAND = c("e3c58b")
SAND_DARK = c("c9a56a")
DIRT = c("b98a57")
DIRT_DARK = c("8f6640")
DIRT_LIGHT = c("d4a872")
STONE = c("9ea3ad")
STONE_DARK = c("6e7380")
STONE_LIGHT = c("c5cad2")
WATER = c("4f9bd9")
WATER_DARK = c("3a78b8")
WATER_LIGHT = c("a9dcff")
WOOD = c("a86d3e")
WOOD_DARK = c("7a4a29")
LEAF = c("4a9a45")
LEAF_DARK = c("33753a")
LEAF_LIGHT = c("7cc35e")

SLIME = c("5fd17a")
BAT = c("8a5fc4")
GOLEM = c("9b8a78")
GOLEM_MOSS = c("6f9a4a")
EYE_GLOW = c("ffd35c")
RED = c("e2504c")
RED_DARK = c("a8323a")
GOLD = c("f7c948")
GOLD_DARK = c("c8912a")
BLUE = c("4d8fe0")
BLUE_DARK = c("2f5fa8")
ICE = c("9fe4ff")
PANEL = c("f4e6c8")
PANEL_DARK = c("c9a878")
GREEN_BUTTON = c("5cb85c")
