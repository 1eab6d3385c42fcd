-- The demo's entry script. The host runs it once, after the event bus, the resource manager,
-- the record tables and the scene manager are up, and then calls the globals defined here:
-- Update, LateUpdate and FixedUpdate every frame, OnApplicationPause on pause and resume, and
-- GetTableRecordByKey whenever a localized label needs a text.
--
-- Scripts require each other by full asset path; the host loads them through the resource
-- manager, so the same paths work with every resource back-end.

local Tables = require 'Assets/LuaScripts/Game/Tables.lua'

-- Defined before anything else runs, so labels that wake up while the game is being built can
-- already find their texts.
function GetTableRecordByKey(fileName, id, key)
    return Tables.Field(fileName, id, key)
end

local Game = require 'Assets/LuaScripts/Game/Game.lua'

-- The level file of level n, as the level editor saves it: levels 1 to 199 in folder 200,
-- 200 to 399 in folder 400, and so on.
local function LevelPath(level)
    local folder = (level // 200) * 200 + 200
    return string.format('Assets/AssetBundle/LevelData/%d/%d.json', folder, level)
end

-- `lumenkite run --level N` plays level N; without it the demo plays level 1.
local level = lk.Application.startLevel
if level == nil or level < 1 then
    level = 1
end
Game.Start(LevelPath(level))

-- The game is driven by tweens and events; the per-frame functions are kept as the places a
-- game would poll input or advance its own clocks.
function Update()
    Game.Update()
end

function LateUpdate()
end

function FixedUpdate()
end

function OnApplicationPause(pause)
    print(pause and 'game paused' or 'game resumed')
end
