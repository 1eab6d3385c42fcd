-- A few analytics events. The host forwards LuaMgr.TrackEvent to the analytics SDK; where the
-- host offers no such function the events are only logged, so the game runs either way.

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'

local Analytics = {}

local function track(name, properties)
    if LuaMgr.TrackEvent then
        LuaMgr.TrackEvent(name, properties)
    end
    print('analytics: ' .. name)
end

function Analytics.Start(levelId)
    track('level_start', { level = levelId })
    GameEvents.On(GameEvents.TowerPlaced, function(args)
        track('tower_placed', { bed = args[1], tower = args[2] })
    end)
    GameEvents.On(GameEvents.GameOver, function(args)
        track('level_end', { level = levelId, won = args[1] })
    end)
end

return Analytics
