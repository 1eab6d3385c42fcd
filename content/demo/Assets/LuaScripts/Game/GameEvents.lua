-- The game's own events on the host's event bus, all under the event name 'Game'. Modules raise
-- them with Raise and listen with On; none of them knows who listens. Clear takes every
-- listener off again, so a restarted level starts with none.

local GameEvents = {
    WaveStarted = 'WaveStarted',               -- {turn, wave, monsterCount}
    MonsterSpawned = 'MonsterSpawned',         -- {monsterId}
    MonsterHit = 'MonsterHit',                 -- {monsterId, damage}
    MonsterKilled = 'MonsterKilled',           -- {monsterId, award, x, y} (x, y: world position)
    MonsterReachedBase = 'MonsterReachedBase', -- {monsterId}
    TurnCleared = 'TurnCleared',               -- {turn, award}
    TowerPlaced = 'TowerPlaced',               -- {bedIndex, towerName, cost}
    Refused = 'Refused',                       -- {messageKey, args}: a click that did nothing
    SpChanged = 'SpChanged',                   -- {sp}
    LivesChanged = 'LivesChanged',             -- {lives}
    GameOver = 'GameOver',                     -- {won}
}

local kEvent = 'Game'
local registered = {} -- { kind, handler } in registration order

function GameEvents.Raise(kind, args)
    LuaMgr.MsgNotify(kEvent, kind, args or {})
end

-- handler(args) with the array given to Raise.
function GameEvents.On(kind, handler)
    LuaMgr.MsgRegist(kEvent, kind, handler)
    registered[#registered + 1] = { kind, handler }
end

function GameEvents.Clear()
    for _, entry in ipairs(registered) do
        LuaMgr.MsgUnRegist(kEvent, entry[1], entry[2])
    end
    registered = {}
end

return GameEvents
