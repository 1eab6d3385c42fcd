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
local Levels = require 'Assets/LuaScripts/Game/Levels.lua'

-- `lumenkite run --level N` plays level N; without it the demo plays level 1. The level menu
-- (pause, then Levels) plays any other level file of the project.
local level = lk.Application.startLevel
if level == nil or level < 1 then
    level = 1
end
Game.Init()
Game.Start(Levels.Path(level))

-- The game is driven by tweens and events; Update polls the pause key.
function Update()
    Game.Update()
end

function LateUpdate()
end

function FixedUpdate()
end

function OnApplicationPause(pause)
    print(pause and 'application paused' or 'application resumed')
end
