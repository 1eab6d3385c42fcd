-- The level's turns, one after another: each wave of a turn enters mEnterInter seconds after
-- the turn starts and sends its monsters mMonsterInter seconds apart. A turn is cleared once all
-- its monsters have been sent and none is left on the map; the next turn follows a moment later.

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Monsters = require 'Assets/LuaScripts/Game/Monsters.lua'
local Timer = require 'Assets/LuaScripts/Game/Timer.lua'

local Waves = {}

local kPauseBetweenTurns = 1.0

local level
local turnIndex = 0
local waitingToSpawn = 0 -- monsters of the current turn not yet sent
local over = false

local function startTurn(index)
    if over then
        return
    end
    turnIndex = index
    local turn = level.turns[index]
    waitingToSpawn = 0
    for _, wave in ipairs(turn.mWaveList or {}) do
        waitingToSpawn = waitingToSpawn + wave.mMonsterNum
    end
    print(string.format('turn %d of %d: %d waves', index, #level.turns, #(turn.mWaveList or {})))
    for _, wave in ipairs(turn.mWaveList or {}) do
        local road = level.roads[wave.mRoadIndex]
        Timer.After(wave.mEnterInter, function()
            print(string.format('wave %d: %d monsters on road %d', wave.mIndex, wave.mMonsterNum,
                wave.mRoadIndex))
            GameEvents.Raise(GameEvents.WaveStarted, { index, wave.mIndex, wave.mMonsterNum })
            local sent = 0
            local function sendOne()
                if over then
                    return false -- stops the timer
                end
                sent = sent + 1
                waitingToSpawn = waitingToSpawn - 1
                Monsters.Spawn(wave, road)
                return sent < wave.mMonsterNum
            end
            if sendOne() then
                Timer.Every(wave.mMonsterInter, sendOne)
            end
        end)
    end
end

-- After a monster leaves the map: ends the turn when it was the last one.
local function checkTurnCleared()
    if over or waitingToSpawn > 0 or Monsters.Count() > 0 then
        return
    end
    local turn = level.turns[turnIndex]
    print(string.format('turn %d cleared (+%d SP)', turnIndex, turn.mAward))
    GameEvents.Raise(GameEvents.TurnCleared, { turnIndex, turn.mAward })
    if turnIndex < #level.turns then
        Timer.After(kPauseBetweenTurns, function() startTurn(turnIndex + 1) end)
    else
        GameEvents.Raise(GameEvents.GameOver, { true })
    end
end

function Waves.Start(theLevel)
    level = theLevel
    turnIndex = 0
    waitingToSpawn = 0
    over = false
    -- A lost game is over: no more turns are cleared or started.
    GameEvents.On(GameEvents.GameOver, function() over = true end)
    GameEvents.On(GameEvents.MonsterKilled, checkTurnCleared)
    GameEvents.On(GameEvents.MonsterReachedBase, checkTurnCleared)
    if #level.turns > 0 then
        startTurn(1)
    end
end

-- No more turns or monsters (the level is being left).
function Waves.Stop()
    over = true
end

function Waves.TurnIndex()
    return turnIndex
end

return Waves
