/*
 * Holds the text files of a new project as templates and fills in the name and the id.
 * newProjectFiles passes the templates through filled, which swaps each placeholder by way of
 * replaceAll, and returns path and text pairs without touching the disk. The templates depend on
 * each other: the settings name the scene, the script looks up objects by their names in the
 * scene, and it loads a picture that the caller has to write. A path or name changed in one
 * template has to be changed in the others too.
 */
#include "NewProjectFiles.h"

#include <nlohmann/json.hpp>

namespace lumenkite {

namespace {

// {{NAME_JSON}} stands without quotes because its replacement brings its own, while {{PROJECT_ID}}
// is inserted bare and needs the quotes around it. The scene "Start" is the file
// Assets/Scenes/Start.scene, and the two bundles cover the folders that hold the script and the
// picture. As in the other raw strings here, a closing parenthesis followed directly by a double
// quote would end the literal early.
constexpr const char* kProjectJson = R"({
  "name": {{NAME_JSON}},
  "projectId": "{{PROJECT_ID}}",
  "scenes": ["Start"],
  "editorAssets": true,
  "bundles": [
    {"name": "scripts", "include": ["Assets/LuaScripts/"], "compression": "LZ4"},
    {"name": "art", "include": ["Assets/Art/"]}
  ]
}
)";

// What start-up needs (ProjectSetting, GameMainLogic), what draws (a camera), what takes clicks
// (an event system), and the canvas with the game's two objects.
constexpr const char* kStartScene = R"({
  "format": "lumenkite-scene",
  "version": 1,
  "objects": [
    {
      "id": 1,
      "name": "ProjectSetting",
      "components": [
        { "type": "Transform", "id": 2 },
        { "type": "ProjectSetting", "id": 3, "fields": { "ResLoaderType": "Editor", "mResCleanTimeDif": 1.0 } }
      ]
    },
    {
      "id": 4,
      "name": "GameMain",
      "components": [
        { "type": "Transform", "id": 5 },
        { "type": "GameMainLogic", "id": 6 }
      ]
    },
    {
      "id": 7,
      "name": "Main Camera",
      "components": [
        { "type": "Transform", "id": 8, "fields": { "localPosition": [0, 0, -10] } },
        { "type": "Camera", "id": 9,
          "fields": { "orthographic": true, "orthographicSize": 360, "isMain": true,
                      "backgroundColor": [0.12, 0.16, 0.24, 1] } }
      ]
    },
    {
      "id": 10,
      "name": "EventSystem",
      "components": [
        { "type": "Transform", "id": 11 },
        { "type": "EventSystem", "id": 12 }
      ]
    },
    {
      "id": 13,
      "name": "Canvas",
      "components": [
        { "type": "UIRect", "id": 14 },
        { "type": "Canvas", "id": 15, "fields": { "renderMode": "ScreenSpaceOverlay" } },
        { "type": "CanvasScaler", "id": 16,
          "fields": { "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } }
      ],
      "children": [
        {
          "id": 17,
          "name": "Kite",
          "components": [
            { "type": "UIRect", "id": 18, "fields": { "anchoredPosition": [0, 40], "sizeDelta": [256, 256] } },
            { "type": "Image", "id": 19 },
            { "type": "Button", "id": 20 }
          ]
        },
        {
          "id": 21,
          "name": "Label",
          "components": [
            { "type": "UIRect", "id": 22, "fields": { "anchoredPosition": [0, -200], "sizeDelta": [900, 80] } },
            { "type": "TextLabel", "id": 23, "fields": { "text": {{NAME_JSON}}, "fontSize": 40, "alignment": "MiddleCenter" } }
          ]
        }
      ]
    }
  ]
}
)";

// The script finds its objects as Canvas/Kite and Canvas/Label, so those names, and the Image,
// Button and TextLabel components, must stay in the start scene. {{NAME}} lands in a Lua comment,
// which holds only as long as the name has no line break; isUsableName in the `new` command
// refuses one. Update computes the height from the stored start position instead of adding to the
// current one, so the steps do not build up: from the scene's y of 40 the kite moves between 28
// and 52.
constexpr const char* kMainLogic =
    R"(-- The entry script of {{NAME}}. The host runs it once at start-up, after the event bus, the
-- resource manager, the record tables and the scene manager are up; from then on it calls the
-- globals defined here: Update every frame (also LateUpdate, FixedUpdate and
-- OnApplicationPause(pause) when you define them).
--
-- Scripts require each other by full asset path, e.g.
--   local Score = require 'Assets/LuaScripts/Score.lua'
-- See docs/getting-started.md and docs/scripting.md of Lumenkite; Assets/LuaScripts/api.d.lua
-- (when present) lets a Lua language server complete the host's API.

local kite = lk.SceneObject.Find('Canvas/Kite')
local label = lk.SceneObject.Find('Canvas/Label'):GetComponent('TextLabel')

-- The picture, loaded through the resource manager by its asset path.
kite:GetComponent('Image').sprite = LuaMgr.LoadAsset('Sprite', 'Assets/Art/kite.png')

-- Kept in a global, so a hot reload (`lumenkite run --window --watch`) keeps the count.
Clicks = Clicks or 0
label.text = 'Click the kite!'

-- A hot reload runs this file again: the old listener goes first, so a click counts once.
local onClick = kite:GetComponent('Button').onClick
onClick:RemoveAllListeners()
onClick:AddListener(function()
    Clicks = Clicks + 1
    label.text = 'Clicked ' .. Clicks .. (Clicks == 1 and ' time' or ' times')
    print('kite clicked: ' .. Clicks)
end)

local start = kite.uiRect.anchoredPosition

-- The kite bobs up and down, a little every frame.
function Update()
    local y = start.y + 12 * math.sin(lk.Time.time * 2)
    kite.uiRect.anchoredPosition = lk.Vector2.new(start.x, y)
end

-- Called after a hot reload with the asset paths that changed.
function OnReload(changedPaths)
    print('reloaded: ' .. table.concat(changedPaths, ', '))
end
)";

// Repeats commands, paths and settings from the other templates and from the command line, so it
// has to change with them. The headless example runs 300 frames of 0.0166 seconds, 4.98 in all,
// which the table rounds to 5. The bundle example names android because that is the platform
// `lumenkite pack` builds for by default.
constexpr const char* kReadme = R"(# {{NAME}}

A game project for the Lumenkite host. Run these from this folder (or any folder below it):
every command works on the project you stand in.

| To | Command |
|---|---|
| run headless for 5 seconds (60 frames a second) | `lumenkite run --frames 300 --fixed-dt 0.0166` |
| play it in a window | `lumenkite run --window` |
| ... and reload scripts and pictures as you save them | `lumenkite run --window --watch` |
| look at a frame without a display | `lumenkite run --screenshot frame.png` |
| build asset bundles | `lumenkite pack` |
| run from the bundles | `lumenkite run --loader bundles --platform android` |

A script error shows an error screen in the window (Escape closes it); a run that had script
errors ends with exit status 1 and a last line naming the first.

## What is here

- `ProjectSettings/project.json`: the project's name and id, the scene list (the first is loaded
  at start-up), `"editorAssets": true` (assets are loaded by their project path, see below) and
  the bundle layout for `lumenkite pack`.
- `Assets/Scenes/Start.scene`: the start scene. `ProjectSetting` picks the resource back-end,
  `GameMainLogic` starts the host's modules and then runs the entry script; the camera, the event
  system and the canvas with the kite and the label are the game's own.
- `Assets/LuaScripts/MainLogic.lua`: the entry script.
- `Assets/Art/kite.png`: the picture the script shows.

The start scene's `ProjectSetting` uses the `Editor` back-end, and `"editorAssets": true` lets it
load every asset straight from this folder by its asset path (`Assets/LuaScripts/…`,
`Assets/Art/…`), so scripts and pictures can live in any folder below `Assets`. Packed bundles
are found by the same paths (`--loader bundles`).
)";

// Has no placeholder, so newProjectFiles uses it without a call to filled. The slash inside the
// pattern ties it to the project's own top folder.
constexpr const char* kGitignore = R"(# Built by `lumenkite pack`
StreamingAssets/AssetBundle/
)";

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again and the loop ends. The placeholder must not be empty, since an empty string
// is found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string filled(const char* pattern, const std::string& name, const std::string& projectId) {
    std::string text = pattern;
    // Dumping the name as JSON adds the quotes and escapes what needs it: a name with a double
    // quote inside gets a backslash before that quote, and the settings and the scene still parse.
    replaceAll(text, "{{NAME_JSON}}", nlohmann::json(name).dump());
    replaceAll(text, "{{NAME}}", name);
    replaceAll(text, "{{PROJECT_ID}}", projectId);
    return text;
}

} // namespace

// The caller writes the entries in this order and creates the parent folders itself. The name goes
// in as given, so it has to be checked before the call.
std::vector<NewProjectFile> newProjectFiles(const std::string& name, const std::string& projectId) {
    return {
        {"ProjectSettings/project.json", filled(kProjectJson, name, projectId)},
        {"Assets/Scenes/Start.scene", filled(kStartScene, name, projectId)},
        {"Assets/LuaScripts/MainLogic.lua", filled(kMainLogic, name, projectId)},
        {"README.md", filled(kReadme, name, projectId)},
        {".gitignore", kGitignore},
    };
}

} // namespace lumenkite
