"""The moving figures: three monsters and the tower turrets, as parts for skeletons, and the
skeletons that animate them (walk, hit, die for monsters; idle, shoot for turrets).

Skeleton space is in pixels with y up; a monster's origin is the middle of its box (slime 64 x
64, bat 112 x 64, golem 96 x 96), a turret's origin is the point it turns about, and it points
along +x."""
import math

from . import palette as P
from .canvas import Canvas
from .noise import Random
from .shapes import (capsule, circle, clip, ellipse, lit, polygon, rounded_rect, shade, union,
                     vertical)
from .skeleton import Figure, Part, keys

LINE = 3.0
WHITE_FLASH = (1, 1, 1, 0)  # a flash slot's setup colour: there, but not seen


def silhouette(name, part):
    """A white copy of a part, shown over it for a moment when the figure is hit."""
    c = Canvas(part.canvas.width, part.canvas.height)
    for i in range(0, len(c.px), 4):
        a = part.canvas.px[i + 3]
        c.px[i:i + 4] = [a, a, a, a]
    return Part(name, c, part.pivot)


def eyes(c, cx, cy, gap, r, look=(0.0, 1.0), angry=False):
    for side in (-1, 1):
        x = cx + side * gap
        c.shape(*circle(x, cy, r), P.WHITE, P.INK, 2.0)
        c.fill(*circle(x + look[0] * r * 0.3, cy + look[1] * r * 0.25, r * 0.5), P.INK)
        c.fill(*circle(x - r * 0.25, cy - r * 0.35, r * 0.2), P.WHITE)
        if angry:
            c.fill(*capsule(x - side * r, cy - r * 1.3, x + side * r * 0.6, cy - r * 0.7, 1.4),
                   P.INK)


def hurt_eyes(c, cx, cy, gap, r):
    for side in (-1, 1):
        x = cx + side * gap
        for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
            c.fill(*capsule(x + a[0] * r * 0.6, cy + a[1] * r * 0.6, x + b[0] * r * 0.6,
                            cy + b[1] * r * 0.6, 1.6), P.INK)


def shadow_part(name, w, h):
    c = Canvas(w, h)
    c.fill(*ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1), P.SHADOW)
    return Part(name, c)


# -- the figures' common animations -------------------------------------------------------------

def hit_and_die(fig, flashes, body_bone, tint_slots):
    """`hit`: a white flash over the `flashes` slots and a red tint on `tint_slots`, a squash of
    `body_bone`; `die`: the figure shrinks and fades."""
    red = [1, 0.45, 0.45, 1]
    slots = {s: {"color": keys((0, red), (0.3, [1, 1, 1, 1]))} for s in tint_slots}
    for s in flashes:
        slots[s] = {"color": keys((0, [1, 1, 1, 0.9]), (0.16, [1, 1, 1, 0]))}
    fig.animation("hit", 0.3,
                  bones={body_bone: {"scale": keys((0, (1.18, 0.82)), (0.12, (0.92, 1.08)),
                                                   (0.3, (1, 1)), curve="smooth"),
                                     "translate": keys((0, (0, 0)), (0.06, (-3, 0)),
                                                       (0.12, (3, 0)), (0.2, (0, 0)))}},
                  slots=slots)
    fade = {s: {"color": keys((0, [1, 1, 1, 1]), (0.5, [1, 1, 1, 0]))} for s in tint_slots}
    for s in flashes:
        fade[s] = {"color": keys((0, [1, 1, 1, 0.8]), (0.2, [1, 1, 1, 0]))}
    fig.animation("die", 0.5,
                  bones={"root": {"scale": keys((0, (1, 1)), (0.12, (1.15, 1.15)),
                                                (0.5, (0.2, 0.2)), curve="smooth")}},
                  slots=fade)


# -- slime --------------------------------------------------------------------------------------

def slime(atlas):
    parts = []
    body = Canvas(64, 54)
    blob = union(ellipse(32, 34, 28, 18), ellipse(32, 26, 19, 20))
    blob = clip(blob, rounded_rect(0, 0, 64, 51, 0))
    body.shape(*blob, lit(P.SLIME, 30, 28, 24), P.INK, LINE)
    body.fill(*ellipse(22, 18, 6, 4), P.WHITE[:3] + (0.75,))
    body.fill(*circle(30, 14, 2), P.WHITE[:3] + (0.7,))
    body.fill(*ellipse(32, 47, 20, 3), shade(P.SLIME, 0.7)[:3] + (0.6,))
    parts.append(Part("slime_body", body, (32, 51)))

    face = Canvas(40, 26)
    eyes(face, 20, 10, 8, 5.5)
    face.fill(*clip(circle(20, 16, 5), rounded_rect(12, 17, 28, 24, 0)), P.INK)
    parts.append(Part("slime_face", face))
    hurt = Canvas(40, 26)
    hurt_eyes(hurt, 20, 10, 8, 5.5)
    hurt.fill(*ellipse(20, 20, 4, 3), P.INK)
    parts.append(Part("slime_face_hurt", hurt))
    parts.append(shadow_part("slime_shadow", 56, 16))
    flash = silhouette("slime_flash", parts[0])
    parts.append(flash)

    fig = Figure("slime", atlas)
    fig.bone("body", position=(0, -24)).bone("face", "body", position=(0, 24))
    fig.slot("shadow", "root", "slime_shadow")
    fig.slot("body", "body", "slime_body").slot("flash", "body", "slime_flash")
    fig.slots[-1]["color"] = list(WHITE_FLASH)
    fig.slot("face", "face", "slime_face").attachment("face", "slime_face_hurt")
    _shadow_at(fig, "shadow", (0, -24))
    fig.animation("walk", 0.6, bones={
        "body": {"scale": keys((0, (1.12, 0.86)), (0.15, (0.9, 1.12)), (0.3, (1, 1)),
                               (0.45, (1.05, 0.95)), (0.6, (1.12, 0.86)), curve="smooth"),
                 "translate": keys((0, (0, 0)), (0.15, (0, 6)), (0.3, (0, 9)), (0.45, (0, 3)),
                                   (0.6, (0, 0)), curve="smooth")},
        "face": {"translate": keys((0, (0, -2)), (0.3, (0, 1)), (0.6, (0, -2)), curve="smooth")},
    }, events=[{"time": 0.0, "name": "step", "intValue": 0}])
    fig.animation("idle", 1.2, bones={
        "body": {"scale": keys((0, (1, 1)), (0.6, (1.05, 0.95)), (1.2, (1, 1)), curve="smooth")}})
    hit_and_die(fig, ["flash"], "body", ["body", "face", "shadow"])
    fig.animations[-2]["slots"]["face"]["attachment"] = [{"time": 0, "name": "slime_face_hurt"},
                                                         {"time": 0.28, "name": "slime_face"}]
    return parts, fig


def _shadow_at(fig, slot, position):
    """Places the attachment of `slot` at `position` on its bone."""
    for a in fig.attachments:
        if a["slot"] == slot:
            a["position"] = [position[0], position[1]]


# -- bat ----------------------------------------------------------------------------------------

def _wing(mirror):
    c = Canvas(46, 36)
    pts = [(2, 8), (14, 2), (30, 0), (44, 6), (40, 16), (34, 13), (30, 24), (22, 18), (16, 30),
           (10, 20), (2, 18)]
    if mirror:
        pts = [(46 - x, y) for x, y in pts]
    c.shape(*polygon(pts), vertical(shade(P.BAT, 0.75), shade(P.BAT, 0.55), 0, 30), P.INK, 2.5)
    for a, b in (((2, 10), (30, 2)), ((2, 12), (22, 18)), ((2, 14), (14, 28))):
        if mirror:
            a, b = (46 - a[0], a[1]), (46 - b[0], b[1])
        c.fill(*capsule(*a, *b, 1.0), shade(P.BAT, 0.4))
    return Part("bat_wing_l" if mirror else "bat_wing_r", c, (44, 10) if mirror else (2, 10))


def bat(atlas):
    parts = []
    body = Canvas(48, 46)
    shape = union(circle(24, 26, 17),
                  polygon([(10, 20), (12, 2), (20, 14)]), polygon([(38, 20), (36, 2), (28, 14)]))
    body.shape(*shape, lit(P.BAT, 22, 24, 18), P.INK, LINE)
    body.fill(*ellipse(24, 33, 10, 7), shade(P.BAT, 1.25)[:3] + (0.8,))
    eyes(body, 24, 23, 7, 5, angry=True)
    for side in (-1, 1):
        body.fill(*polygon([(24 + side * 3, 34), (24 + side * 6, 34), (24 + side * 4.5, 39)]),
                  P.WHITE)
    parts.append(Part("bat_body", body))
    hurt = Canvas(48, 46)
    hurt.shape(*shape, lit(P.BAT, 22, 24, 18), P.INK, LINE)
    hurt.fill(*ellipse(24, 33, 10, 7), shade(P.BAT, 1.25)[:3] + (0.8,))
    hurt_eyes(hurt, 24, 23, 7, 5)
    parts.append(Part("bat_body_hurt", hurt))
    parts += [_wing(False), _wing(True), shadow_part("bat_shadow", 44, 12)]
    parts.append(silhouette("bat_flash", parts[0]))

    fig = Figure("bat", atlas)
    fig.bone("body", position=(0, 6))
    fig.bone("wing_l", "body", position=(-12, 6)).bone("wing_r", "body", position=(12, 6))
    fig.slot("shadow", "root", "bat_shadow")
    _shadow_at(fig, "shadow", (0, -26))
    fig.slot("wing_l", "wing_l", "bat_wing_l").slot("wing_r", "wing_r", "bat_wing_r")
    fig.slot("body", "body", "bat_body").attachment("body", "bat_body_hurt")
    fig.slot("flash", "body", "bat_flash")
    fig.slots[-1]["color"] = list(WHITE_FLASH)
    flap = 0.32
    fig.animation("walk", flap, bones={
        "wing_r": {"rotate": keys((0, 20), (flap / 2, -35), (flap, 20), curve="smooth")},
        "wing_l": {"rotate": keys((0, -20), (flap / 2, 35), (flap, -20), curve="smooth")},
        "body": {"translate": keys((0, (0, 4)), (flap / 2, (0, -2)), (flap, (0, 4)),
                                   curve="smooth")},
    })
    fig.animation("idle", flap * 1.5, bones={
        "wing_r": {"rotate": keys((0, 10), (flap * 0.75, -20), (flap * 1.5, 10), curve="smooth")},
        "wing_l": {"rotate": keys((0, -10), (flap * 0.75, 20), (flap * 1.5, -10), curve="smooth")},
    })
    hit_and_die(fig, ["flash"], "body", ["body", "wing_l", "wing_r", "shadow"])
    fig.animations[-2]["slots"]["body"]["attachment"] = [{"time": 0, "name": "bat_body_hurt"},
                                                         {"time": 0.28, "name": "bat_body"}]
    return parts, fig


# -- golem --------------------------------------------------------------------------------------

def _rock_paint(colour, cx, cy, r, seed):
    base = lit(colour, cx, cy, r)
    rnd = Random(seed)
    spots = [(rnd.uniform(cx - r, cx + r), rnd.uniform(cy - r, cy + r), rnd.uniform(2, 5))
             for _ in range(10)]

    def paint(x, y):
        col = base(x, y)
        for sx, sy, sr in spots:
            if (x - sx) ** 2 + (y - sy) ** 2 < sr * sr:
                return shade(col, 0.85)
        return col

    return paint


def golem(atlas):
    parts = []
    torso = Canvas(64, 50)
    shape = polygon([(6, 44), (4, 18), (14, 4), (50, 4), (60, 18), (58, 44), (32, 48)])
    torso.shape(*shape, _rock_paint(P.GOLEM, 30, 24, 30, 3), P.INK, LINE)
    torso.fill(*polygon([(14, 6), (30, 4), (26, 12), (10, 16)]),
               P.GOLEM_MOSS[:3] + (0.9,))
    torso.fill(*capsule(36, 18, 44, 30, 1.2), shade(P.GOLEM, 0.55))
    torso.fill(*capsule(44, 30, 40, 38, 1.2), shade(P.GOLEM, 0.55))
    torso.fill(*circle(32, 26, 5), P.EYE_GLOW[:3] + (0.9,))
    torso.fill(*circle(32, 26, 2.5), P.WHITE)
    parts.append(Part("golem_torso", torso, (32, 46)))

    def head_picture(hurt):
        c = Canvas(36, 30)
        h = rounded_rect(3, 3, 33, 27, 7)
        c.shape(*h, _rock_paint(P.GOLEM, 16, 14, 16, 5), P.INK, LINE)
        c.fill(*ellipse(12, 5, 9, 3), P.GOLEM_MOSS)
        if hurt:
            hurt_eyes(c, 18, 15, 7, 4)
        else:
            for side in (-1, 1):
                c.fill(*capsule(18 + side * 7 - 3, 15, 18 + side * 7 + 3, 15, 2.6), P.EYE_GLOW)
        return c

    parts.append(Part("golem_head", head_picture(False), (18, 27)))
    parts.append(Part("golem_head_hurt", head_picture(True), (18, 27)))
    arm = Canvas(22, 40)
    arm.shape(*union(rounded_rect(4, 2, 18, 26, 6), circle(11, 30, 9)),
              _rock_paint(P.GOLEM, 10, 18, 14, 9), P.INK, LINE)
    parts.append(Part("golem_arm", arm, (11, 6)))
    leg = Canvas(20, 22)
    leg.shape(*rounded_rect(3, 2, 17, 20, 4), _rock_paint(shade(P.GOLEM, 0.85), 10, 10, 10, 11),
              P.INK, LINE)
    parts.append(Part("golem_leg", leg, (10, 4)))
    parts.append(shadow_part("golem_shadow", 76, 18))
    parts.append(silhouette("golem_torso_flash", parts[0]))

    fig = Figure("golem", atlas)
    fig.bone("leg_l", position=(-13, -20)).bone("leg_r", position=(13, -20))
    fig.bone("torso", position=(0, -22))
    fig.bone("head", "torso", position=(0, 40))
    fig.bone("arm_l", "torso", position=(-31, 34)).bone("arm_r", "torso", position=(31, 34))
    fig.slot("shadow", "root", "golem_shadow")
    _shadow_at(fig, "shadow", (0, -34))
    fig.slot("leg_l", "leg_l", "golem_leg").slot("leg_r", "leg_r", "golem_leg")
    fig.slot("torso", "torso", "golem_torso").slot("flash", "torso", "golem_torso_flash")
    fig.slots[-1]["color"] = list(WHITE_FLASH)
    fig.slot("head", "head", "golem_head").attachment("head", "golem_head_hurt")
    fig.slot("arm_l", "arm_l", "golem_arm").slot("arm_r", "arm_r", "golem_arm")
    step = 1.0
    fig.animation("walk", step, bones={
        "leg_l": {"translate": keys((0, (0, 0)), (0.25, (0, 5)), (0.5, (0, 0)), (1.0, (0, 0)),
                                    curve="smooth")},
        "leg_r": {"translate": keys((0, (0, 0)), (0.5, (0, 0)), (0.75, (0, 5)), (1.0, (0, 0)),
                                    curve="smooth")},
        "torso": {"translate": keys((0, (0, 0)), (0.25, (0, 3)), (0.5, (0, 0)), (0.75, (0, 3)),
                                    (1.0, (0, 0)), curve="smooth"),
                  "rotate": keys((0, 3), (0.5, -3), (1.0, 3), curve="smooth")},
        "arm_l": {"rotate": keys((0, -14), (0.5, 14), (1.0, -14), curve="smooth")},
        "arm_r": {"rotate": keys((0, -14), (0.5, 14), (1.0, -14), curve="smooth")},
    }, events=[{"time": 0.25, "name": "step", "intValue": 1},
               {"time": 0.75, "name": "step", "intValue": 2}])
    fig.animation("idle", 1.6, bones={
        "torso": {"translate": keys((0, (0, 0)), (0.8, (0, 2)), (1.6, (0, 0)), curve="smooth")}})
    hit_and_die(fig, ["flash"], "torso", ["torso", "head", "arm_l", "arm_r", "leg_l", "leg_r",
                                          "shadow"])
    fig.animations[-2]["slots"]["head"]["attachment"] = [{"time": 0, "name": "golem_head_hurt"},
                                                         {"time": 0.28, "name": "golem_head"}]
    return parts, fig


# -- turrets ------------------------------------------------------------------------------------

def arrow_turret_parts():
    stock = Canvas(56, 20)
    stock.shape(*rounded_rect(2, 6, 46, 14, 3), vertical(P.WOOD, P.WOOD_DARK, 6, 14), P.INK, 2.5)
    stock.shape(*rounded_rect(2, 3, 14, 17, 3),
                vertical(P.WOOD_DARK, shade(P.WOOD_DARK, 0.7), 3, 17), P.INK, 2.0)
    bow = Canvas(22, 60)
    ringshape = (lambda x, y: abs(math.hypot(x + 10, y - 30) - 28) - 3.0, (0, 0, 22, 60))
    bow.shape(*clip(ringshape, rounded_rect(0, 3, 22, 57, 0)),
              vertical(P.STONE_LIGHT, P.STONE, 0, 60), P.INK, 2.0)
    bow.fill(*capsule(5, 6, 5, 54, 0.8), P.WHITE)
    bolt = Canvas(40, 10)
    bolt.shape(*capsule(2, 5, 30, 5, 1.4), P.WOOD_DARK, P.INK, 1.2)
    bolt.shape(*polygon([(28, 1), (38, 5), (28, 9)]), P.STONE_LIGHT, P.INK, 1.2)
    bolt.fill(*polygon([(2, 1), (9, 5), (2, 9)]), P.RED)
    return [Part("arrow_turret_stock", stock, (20, 10)), Part("arrow_turret_bow", bow, (8, 30)),
            Part("arrow_turret_bolt", bolt, (14, 5))]


def cannon_turret_parts():
    barrel = Canvas(60, 30)
    body = union(rounded_rect(14, 6, 54, 24, 5), circle(16, 15, 13))
    barrel.shape(*body, vertical(shade(P.STONE_DARK, 0.9), shade(P.STONE_DARK, 0.45), 4, 28),
                 P.INK, 2.5)
    barrel.fill(*rounded_rect(22, 8, 50, 12, 2), P.STONE_LIGHT[:3] + (0.55,))
    for x in (34, 48):
        barrel.shape(*rounded_rect(x, 4, x + 5, 26, 2), P.GOLD_DARK, P.INK, 1.5)
    barrel.fill(*circle(56, 15, 4.5), P.INK)
    flash = Canvas(36, 32)
    flash.fill(*polygon([(2, 16), (14, 4), (18, 11), (34, 16), (18, 21), (14, 28)]), P.GOLD)
    flash.fill(*ellipse(14, 16, 9, 6), P.c("fff6c8"))
    return [Part("cannon_turret_barrel", barrel, (16, 15)),
            Part("cannon_turret_flash", flash, (2, 16))]


def frost_turret_parts():
    crystal = Canvas(46, 36)
    shape = polygon([(4, 18), (16, 4), (42, 18), (16, 32)])
    crystal.shape(*shape, lit(P.ICE, 18, 14, 18, light=0.5, dark=0.3), P.INK, 2.5)
    crystal.fill(*polygon([(16, 6), (40, 18), (16, 18)]), P.WHITE[:3] + (0.35,))
    glow = Canvas(30, 30)
    glow.fill(*circle(15, 15, 14), P.ICE[:3] + (0.5,))
    glow.fill(*circle(15, 15, 8), P.WHITE[:3] + (0.8,))
    return [Part("frost_turret_crystal", crystal, (16, 18)), Part("frost_turret_glow", glow)]


def turrets(atlas):
    """The three turrets as (parts, figure) pairs."""
    out = []
    arrow_parts = arrow_turret_parts()
    fig = Figure("arrow_turret", atlas)
    fig.bone("stock", position=(0, 0)).bone("bow", "stock", position=(26, 0))
    fig.bone("bolt", "stock", position=(14, 0))
    fig.slot("stock", "stock", "arrow_turret_stock").slot("bolt", "bolt", "arrow_turret_bolt")
    fig.slot("bow", "bow", "arrow_turret_bow")
    fig.animation("idle", 2.0, bones={"stock": {"translate": keys((0, (0, 0)))}})
    fig.animation("shoot", 0.45, bones={
        "stock": {"translate": keys((0, (-6, 0)), (0.2, (0, 0)), curve="smooth")},
        "bolt": {"translate": keys((0, (-14, 0)), (0.3, (-14, 0)), (0.45, (0, 0)), curve="smooth")},
        "bow": {"scale": keys((0, (0.7, 1.08)), (0.15, (1, 1)), curve="smooth")},
    }, slots={"bolt": {"color": keys((0, [1, 1, 1, 0]), (0.3, [1, 1, 1, 0]),
                                     (0.45, [1, 1, 1, 1]))}},
        events=[{"time": 0.0, "name": "fire", "intValue": 0}])
    out.append((arrow_parts, fig))

    cannon_parts = cannon_turret_parts()
    fig = Figure("cannon_turret", atlas)
    fig.bone("barrel").bone("muzzle", "barrel", position=(40, 0))
    fig.slot("barrel", "barrel", "cannon_turret_barrel")
    fig.slot("flash", "muzzle", "cannon_turret_flash")
    fig.slots[-1]["color"] = [1, 1, 1, 0]
    fig.animation("idle", 2.0, bones={"barrel": {"translate": keys((0, (0, 0)))}})
    fig.animation("shoot", 0.5, bones={
        "barrel": {"translate": keys((0, (-10, 0)), (0.35, (0, 0)), curve="smooth")},
        "muzzle": {"scale": keys((0, (0.6, 0.6)), (0.12, (1.3, 1.3)))},
    }, slots={"flash": {"color": keys((0, [1, 1, 1, 1]), (0.14, [1, 1, 1, 0]))}},
        events=[{"time": 0.0, "name": "fire", "intValue": 0}])
    out.append((cannon_parts, fig))

    frost_parts = frost_turret_parts()
    fig = Figure("frost_turret", atlas)
    fig.bone("crystal").bone("glow", "crystal", position=(26, 0))
    fig.slot("crystal", "crystal", "frost_turret_crystal").slot("glow", "glow", "frost_turret_glow")
    fig.slots[-1]["color"] = [1, 1, 1, 0]
    fig.animation("idle", 2.0, bones={
        "crystal": {"translate": keys((0, (0, 0)), (1.0, (0, 2)), (2.0, (0, 0)), curve="smooth")}})
    fig.animation("shoot", 0.4, bones={
        "crystal": {"scale": keys((0, (0.85, 1.1)), (0.2, (1, 1)), curve="smooth")},
        "glow": {"scale": keys((0, (0.5, 0.5)), (0.2, (1.4, 1.4)))},
    }, slots={"glow": {"color": keys((0, [1, 1, 1, 1]), (0.35, [1, 1, 1, 0]))}},
        events=[{"time": 0.0, "name": "fire", "intValue": 0}])
    out.append((frost_parts, fig))
    return out


def turret_picture(parts, layout):
    """The turret at rest as one picture (for menus and plain images): layout is
    [(part name, x, y)] placing each part's pivot, relative to the turn point at (cx, cy)."""
    by_name = {p.name: p for p in parts}
    c = Canvas(96, 64)
    for name, x, y in layout:
        p = by_name[name]
        c.paste(p.canvas, int(round(32 + x - p.pivot[0])), int(round(32 - y - p.pivot[1])))
    return c


def still(parts, fig, width, height):
    """The figure in its setup pose as one picture of width x height, the skeleton's origin in
    its middle (setup bones here are only moved, never turned or scaled)."""
    by_name = {p.name: p for p in parts}
    bones = {b["name"]: b for b in fig.bones}

    def origin(name):
        x = y = 0.0
        while name in bones:
            b = bones[name]
            x, y = x + b.get("position", [0, 0])[0], y + b.get("position", [0, 0])[1]
            name = b.get("parent")
        return x, y

    placed = {(a["slot"], a["name"]): a for a in fig.attachments}
    c = Canvas(width, height)
    for slot in fig.slots:
        if not slot["attachment"] or slot["color"][3] <= 0:
            continue
        a = placed[(slot["name"], slot["attachment"])]
        p = by_name[a.get("sprite") or a["name"]]
        bx, by = origin(slot["bone"])
        ax, ay = a.get("position", [0, 0])
        x = width / 2 + bx + ax - p.pivot[0]
        y = height / 2 - (by + ay) - p.pivot[1]
        c.paste(p.canvas, int(round(x)), int(round(y)))
    return c
