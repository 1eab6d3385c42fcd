"""A small project that shows the demo's art in the host: every figure playing each of its
animations, turrets turning and shooting on their bases, the beds, and a victory view built
from the menu pictures. It links to the demo's art instead of copying it, so

    scripts/make-demo-art --gallery /tmp/gallery
    lumenkite run /tmp/gallery --screenshot gallery.png --frames 40

shows the pictures as they are now."""
import json
import math
import os

WORLD_SCENE = "Start"

SCRIPT = """-- Turns the turrets towards a point circling the screen; each fires once a second.
local turrets = {}
for _, name in ipairs({'ArrowTurret', 'CannonTurret', 'FrostTurret'}) do
    local object = lk.SceneObject.Find('Canvas/' .. name)
    turrets[#turrets + 1] = { object = object, skeleton = object:GetComponent('SkeletonUIGraphic') }
end

local elapsed, nextShot = 0, 0
function Update()
    elapsed = elapsed + lk.Time.deltaTime
    local target = lk.Vector2.new(420 * math.cos(elapsed), -40 + 200 * math.sin(elapsed))
    for _, t in ipairs(turrets) do
        local at = t.object.uiRect.anchoredPosition
        local angle = math.deg(math.atan(target.y - at.y, target.x - at.x))
        t.object.transform.localRotation = lk.Quaternion.Euler(0, 0, angle)
    end
    if elapsed >= nextShot then
        nextShot = nextShot + 1
        for _, t in ipairs(turrets) do
            t.skeleton.state:SetAnimation(0, 'shoot', false)
            t.skeleton.state:AddAnimation(0, 'idle', true, 0)
        end
    end
end
"""


class _Ids:
    def __init__(self):
        self.last = 0

    def __call__(self):
        self.last += 1
        return self.last


def _scene(objects):
    return {"format": "lumenkite-scene", "version": 1, "objects": objects}


def build(folder, demo):
    """Writes the gallery project into `folder`, its art linked to the project `demo`."""
    ids = _Ids()

    def obj(name, *components, children=None):
        o = {"id": ids(), "name": name, "components": list(components)}
        if children:
            o["children"] = children
        return o

    def rect(pos, size, rotation=0, scale=1.0, pivot=None):
        half = math.radians(rotation) / 2
        fields = {"anchoredPosition": list(pos), "sizeDelta": list(size),
                  "localRotation": [0, 0, math.sin(half), math.cos(half)],
                  "localScale": [scale, scale, 1]}
        if pivot:
            fields["pivot"] = list(pivot)
        return {"type": "UIRect", "id": ids(), "fields": fields}

    def image(picture, colour=None):
        fields = {"sprite": "Assets/Art/" + picture if picture else None, "raycastTarget": False}
        if colour:
            fields["color"] = colour
        return {"type": "Image", "id": ids(), "fields": fields}

    def skeleton(name, animation):
        return {"type": "SkeletonUIGraphic", "id": ids(),
                "fields": {"skeletonData": f"Assets/AssetBundle/Skeletons/{name}.asset",
                           "animationName": animation, "loop": True}}

    def label(text, size, colour=(1, 1, 1, 1)):
        return {"type": "TextLabel", "id": ids(),
                "fields": {"text": text, "fontSize": size, "alignment": "MiddleCenter",
                           "color": list(colour)}}

    canvas = [obj("Ground", rect((0, 0), (1280, 1280 * 1920 / 1188)), image("Theme/meadow.png")),
              obj("Road", rect((0, -300), (1280, 64)), image("Road/road_h.png"))]
    for row, name in enumerate(("slime", "bat", "golem")):
        for col, animation in enumerate(("walk", "idle", "hit", "die")):
            x, y = -550 + col * 150, 280 - row * 140
            canvas.append(obj(f"{name}-{animation}", rect((x, y), (64, 64), scale=1.2),
                              skeleton(name, animation)))
            canvas.append(obj(f"{name}-{animation}-label", rect((x, y - 58), (120, 26)),
                              label(animation, 18)))
    for col, kind in enumerate(("arrow", "cannon", "frost")):
        x, y = -550 + col * 150, -175
        canvas.append(obj(f"{kind}-base", rect((x, y), (80, 80), scale=1.3),
                          image(f"Towers/{kind}_base.png")))
        canvas.append(obj(kind.capitalize() + "Turret", rect((x, y + 10), (8, 8), scale=1.3),
                          skeleton(f"{kind}_turret", "idle")))
    for col, bed in enumerate(("bed", "bed_wood", "bed_lock")):
        canvas.append(obj(bed, rect((-100 + col * 130, -300), (96, 64), scale=1.2),
                          image(f"TowerBed/{bed}.png")))
    canvas.append(obj("Base", rect((-30, -160), (160, 150)), image("Play/base.png")))
    view = [obj("Panel", rect((0, 0), (560, 420)), image("UI/panel.png")),
            obj("Banner", rect((0, 200), (480, 110)), image("UI/banner_victory.png")),
            obj("Title", rect((0, 216), (400, 60)), label("Victory!", 40, (0.25, 0.15, 0.1, 1))),
            obj("Star1", rect((-100, 90), (72, 72)), image("UI/star.png")),
            obj("Star2", rect((0, 110), (72, 72)), image("UI/star.png")),
            obj("Star3", rect((100, 90), (72, 72)), image("UI/star_empty.png")),
            obj("Next", rect((0, -20), (240, 72)), image("UI/button_green.png"),
                children=[obj("Text", rect((0, 4), (240, 60)), label("Next level", 30))]),
            obj("Restart", rect((0, -110), (240, 72)), image("UI/button.png"),
                children=[obj("Text", rect((0, 4), (240, 60)), label("Restart", 30))])]
    canvas.append(obj("Victory", rect((380, 60), (560, 420), scale=0.8), children=view))
    objects = [
        obj("ProjectSetting", {"type": "Transform", "id": ids()},
            {"type": "ProjectSetting", "id": ids(),
             "fields": {"ResLoaderType": "Editor", "mResCleanTimeDif": 1.0}}),
        obj("GameMain", {"type": "Transform", "id": ids()}, {"type": "GameMainLogic", "id": ids()}),
        obj("Main Camera",
            {"type": "Transform", "id": ids(), "fields": {"localPosition": [0, 0, -10]}},
            {"type": "Camera", "id": ids(),
             "fields": {"orthographic": True, "orthographicSize": 360, "isMain": True}}),
        obj("Canvas", {"type": "UIRect", "id": ids()},
            {"type": "Canvas", "id": ids(), "fields": {"renderMode": "ScreenSpaceOverlay"}},
            {"type": "CanvasScaler", "id": ids(),
             "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                        "matchWidthOrHeight": 1}},
            children=canvas),
    ]
    files = {
        "ProjectSettings/project.json": json.dumps(
            {"name": "Demo art gallery", "projectId": "lumenkite-demo-art-gallery",
             "scenes": [WORLD_SCENE], "editorAssets": True, "bundles": []}, indent=2) + "\n",
        f"Assets/Scenes/{WORLD_SCENE}.scene": json.dumps(_scene(objects), indent=1) + "\n",
        "Assets/LuaScripts/MainLogic.lua": SCRIPT,
    }
    for path, text in files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    for path in ("Assets/Art", "Assets/AssetBundle/Atlas", "Assets/AssetBundle/Skeletons"):
        link = os.path.join(folder, path)
        os.makedirs(os.path.dirname(link), exist_ok=True)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.path.abspath(os.path.join(demo, path)), link)
