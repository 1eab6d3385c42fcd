-- One play of a level: finds the scene's level root and HUD, loads the level file, and wires the
-- modules together through the game's events. SP pay for towers and come from kills and
-- cleared turns; every monster that reaches the base costs a life.

local Analytics = require 'Assets/LuaScripts/Game/Analytics.lua'
local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Hud = require 'Assets/LuaScripts/Game/Hud.lua'
local Level = require 'Assets/LuaScripts/Game/Level.lua'
local Monsters = require 'Assets/LuaScripts/Game/Monsters.lua'
local Roads = require 'Assets/LuaScripts/Game/Roads.lua'
local Towers = require 'Assets/LuaScripts/Game/Towers.lua'
local Waves = require 'Assets/LuaScripts/Game/Waves.lua'

local Game = {}

local kStartLives = 10

local state = { sp = 0, lives = kStartLives, over = false }

local function setSp(sp)
    state.sp = sp
    GameEvents.Raise(GameEvents.SpChanged, { sp })
end

local function setLives(lives)
    state.lives = lives
    GameEvents.Raise(GameEvents.LivesChanged, { lives })
end

local wallet = {}
function wallet.Spend(cost)
    if state.sp < cost then
        return false
    end
    setSp(state.sp - cost)
    return true
end

local function listen()
    GameEvents.On(GameEvents.MonsterKilled, function(args) setSp(state.sp + args[2]) end)
    GameEvents.On(GameEvents.TurnCleared, function(args) setSp(state.sp + args[2]) end)
    GameEvents.On(GameEvents.MonsterReachedBase, function()
        if state.over then
            return
        end
        setLives(state.lives - 1)
        if state.lives <= 0 then
            GameEvents.Raise(GameEvents.GameOver, { false })
        end
    end)
    GameEvents.On(GameEvents.GameOver, function(args)
        if state.over then
            return -- the game ends once
        end
        state.over = true
        print(args[1] and 'victory: every turn cleared' or 'defeat: the base has fallen')
    end)
    GameEvents.On(GameEvents.SpChanged, function(args) print('SP ' .. args[1]) end)
    GameEvents.On(GameEvents.LivesChanged, function(args) print('lives ' .. args[1]) end)
end

function Game.Start(levelPath)
    local levelRoot = lk.SceneObject.Find('Canvas/LevelRoot')
    local hud = lk.SceneObject.Find('Canvas/Hud')
    if levelRoot == nil or hud == nil then
        print('the scene has no Canvas/LevelRoot or Canvas/Hud; nothing to play on')
        return
    end
    local level = Level.Load(levelPath)
    if level == nil then
        return
    end
    listen()
    Hud.Start(hud, #level.turns)
    Analytics.Start(level.id)
    Roads.Draw(levelRoot, level)
    Monsters.Init(levelRoot)
    Towers.Start(levelRoot, level, wallet)
    setSp(level.startSp)
    setLives(kStartLives)
    print('hud: ' .. tostring(Hud.Text('Title')) .. ' | ' .. tostring(Hud.Text('SpLabel')))
    Waves.Start(level)
end

function Game.Update()
end

return Game
