-- The game's own events on the host's event bus, all under the event name 'Game'. Modules raise
-- them with Raise and listen with On; none of them knows who listens.

local GameEvents = {
    WaveStarted = 'WaveStarted',               -- {turn, wave, monsterCount}
    MonsterSpawned = 'MonsterSpawned',         -- {monsterId}
    MonsterKilled = 'MonsterKilled',           -- {monsterId, award}
    MonsterReachedBase = 'MonsterReachedBase', -- {monsterId}
    TurnCleared = 'TurnCleared',               -- {turn, award}
    TowerPlaced = 'TowerPlaced',               -- {bedIndex, towerName, cost}
    SpChanged = 'SpChanged',                   -- {sp}
    LivesChanged = 'LivesChanged',             -- {lives}
    GameOver = 'GameOver',                     -- {won}
}

local kEvent = 'Game'

function GameEvents.Raise(kind, args)
    LuaMgr.MsgNotify(kEvent, kind, args or {})
end

-- handler(args) with the array given to Raise.
function GameEvents.On(kind, handler)
    LuaMgr.MsgRegist(kEvent, kind, handler)
end

return GameEvents
