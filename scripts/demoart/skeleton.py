"""Parts, the sheet they are packed into, and the files the host reads: a sprite atlas
(.spriteatlas) for the sheet and one SkeletonData record (.asset) per figure."""
import json

from .canvas import Canvas

PAD = 2  # empty pixels around every part on the sheet, so filtering never bleeds


class Part:
    """One picture of a figure. `pivot` is the point, in the picture's pixels from its top-left
    corner, that sits on the bone."""

    def __init__(self, name, canvas, pivot=None):
        self.name, self.canvas = name, canvas
        self.pivot = pivot if pivot is not None else (canvas.width / 2, canvas.height / 2)
        self.rect = None


def pack(parts, width=1024):
    """Shelf-packs the parts, tallest first, into one sheet; sets each part's rect."""
    order = sorted(parts, key=lambda p: (-p.canvas.height, p.name))
    x = y = shelf = 0
    for p in order:
        w, h = p.canvas.width + 2 * PAD, p.canvas.height + 2 * PAD
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        p.rect = (x + PAD, y + PAD, p.canvas.width, p.canvas.height)
        x += w
        shelf = max(shelf, h)
    height = y + shelf
    sheet = Canvas(width, max(4, (height + 3) // 4 * 4))
    for p in parts:
        sheet.paste(p.canvas, p.rect[0], p.rect[1])
    return sheet


def atlas_text(picture_path, parts):
    sprites = []
    for p in sorted(parts, key=lambda p: p.name):
        pivot = [round(p.pivot[0] / p.canvas.width, 4), round(p.pivot[1] / p.canvas.height, 4)]
        sprites.append({"name": p.name, "rect": list(p.rect), "pivot": pivot})
    body = {"format": "lumenkite-atlas", "version": 1,
            "pictures": [{"path": picture_path, "sprites": sprites}]}
    return _dump(body)


class Figure:
    """A skeleton being described: bones, slots with their pictures, animations."""

    def __init__(self, name, atlas_path):
        self.name, self.atlas_path = name, atlas_path
        self.bones = [{"name": "root"}]
        self.slots = []
        self.attachments = []
        self.animations = []

    def bone(self, name, parent="root", position=(0, 0), rotation=0):
        entry = {"name": name, "parent": parent, "position": [position[0], position[1]]}
        if rotation:
            entry["rotation"] = rotation
        self.bones.append(entry)
        return self

    def slot(self, name, bone, part, shown=True):
        """A slot drawn after the ones before it, showing `part` (a Part or its name)."""
        sprite = part if isinstance(part, str) else part.name
        self.slots.append({"name": name, "bone": bone, "attachment": sprite if shown else "",
                           "color": [1, 1, 1, 1]})
        self.attachment(name, sprite)
        return self

    def attachment(self, slot, sprite):
        self.attachments.append({"slot": slot, "name": sprite, "sprite": sprite})
        return self

    def animation(self, name, duration, bones=None, slots=None, events=None):
        """`bones` and `slots` map a bone or slot name to its keys; they stay dictionaries (so a
        figure can add to them) until the file is written."""
        entry = {"name": name, "duration": duration, "bones": dict(bones or {}),
                 "slots": dict(slots or {})}
        if events:
            entry["events"] = events
        self.animations.append(entry)
        return self

    def text(self):
        body = {"format": "lumenkite-asset", "version": 1, "type": "SkeletonData",
                "fields": {"skeletonName": self.name, "atlas": self.atlas_path,
                           "bones": self.bones, "slots": self.slots,
                           "skins": [{"name": "default", "attachments": self.attachments}],
                           "animations": [_listed(a) for a in self.animations]}}
        return _dump(body)


def keys(*pairs, curve=None):
    """[(time, value), ...] -> key list; `curve` "smooth" eases every key in and out."""
    out = []
    for t, v in pairs:
        k = {"time": t, "value": list(v) if isinstance(v, tuple) else v}
        if curve == "smooth":
            k["curve"] = "bezier"
            k["bezier"] = [0.42, 0, 0.58, 1]
        elif curve:
            k["curve"] = curve
        out.append(k)
    return out


def _listed(animation):
    out = {"name": animation["name"], "duration": animation["duration"]}
    if animation["bones"]:
        out["bones"] = [dict(bone=b, **k) for b, k in animation["bones"].items()]
    if animation["slots"]:
        out["slots"] = [dict(slot=s, **k) for s, k in animation["slots"].items()]
    if "events" in animation:
        out["events"] = animation["events"]
    return out


def _dump(body):
    return json.dumps(body, indent=1, sort_keys=False) + "\n"
