-- One play of a level: finds the scene's map root and HUD, fits them to the screen, loads the
-- level file, draws its scenery, roads and beds, and wires the modules together through the
-- game's events. SP pay for towers and come from kills and cleared turns; every monster that
-- reaches the base costs a life.

local Analytics = require 'Assets/LuaScripts/Game/Analytics.lua'
local Art = require 'Assets/LuaScripts/Game/Art.lua'
local Effects = require 'Assets/LuaScripts/Game/Effects.lua'
local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Hud = require 'Assets/LuaScripts/Game/Hud.lua'
local Layout = require 'Assets/LuaScripts/Game/Layout.lua'
local Level = require 'Assets/LuaScripts/Game/Level.lua'
local Monsters = require 'Assets/LuaScripts/Game/Monsters.lua'
local Roads = require 'Assets/LuaScripts/Game/Roads.lua'
local Scenery = require 'Assets/LuaScripts/Game/Scenery.lua'
local Sprites = require 'Assets/LuaScripts/Game/Sprites.lua'
local Timer = require 'Assets/LuaScripts/Game/Timer.lua'
local Towers = require 'Assets/LuaScripts/Game/Towers.lua'
local Tutorial = require 'Assets/LuaScripts/Game/Tutorial.lua'
local Views = require 'Assets/LuaScripts/Game/Views.lua'
local Waves = require 'Assets/LuaScripts/Game/Waves.lua'

local Game = {}

local kStartLives = 10
local kResultDelay = 1.0 -- seconds between the end of a game and its view
local kBaseTemplate = 'Assets/AssetBundle/Prefabs/BasePrefab.template'
-- The map's layers, bottom first.
local kLayers = { 'Theme', 'Plots', 'DecorDown', 'Roads', 'Base', 'Beds', 'Units', 'Towers',
                  'Shots', 'DecorUp', 'Rings' }

local state = { sp = 0, lives = kStartLives, over = false }
local current  -- { path, levelRoot, layers } of the level being played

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
        Timer.After(kResultDelay, function()
            UIMgr.OpenView(args[1] and 'VictoryView' or 'DefeatView')
        end)
    end)
    GameEvents.On(GameEvents.SpChanged, function(args) print('SP ' .. args[1]) end)
    GameEvents.On(GameEvents.LivesChanged, function(args) print('lives ' .. args[1]) end)
end

local function makeLayers(levelRoot)
    local layers = {}
    for _, name in ipairs(kLayers) do
        layers[name] = Sprites.Layer(levelRoot, name)
    end
    return layers
end

local function placeBase(layer, level)
    local at = Roads.BasePoint(level)
    local base = LuaMgr.Instantiate(kBaseTemplate)
    base.name = 'Base'
    base:SetParent(layer, false)
    base.transform.anchoredPosition = lk.Vector2.new(at.x, at.y)
    Layout.Upright(base)
    Art.PaintRole(base:GetComponent('Image'), 'base')
    return base
end

-- Pauses or resumes the play: game time stops, so tweens, timers and monsters stand still.
function Game.Pause(on)
    lk.Time.timeScale = on and 0 or 1
    print(on and 'game paused' or 'game resumed')
end

-- Once, before the first level: the views and the HUD's pause button.
function Game.Init()
    local canvas = lk.SceneObject.Find('Canvas')
    if canvas == nil then
        return
    end
    Views.Init(canvas, {
        Restart = function() Game.Restart() end,
        Play = function(path)
            Game.Stop()
            Game.Start(path)
        end,
        CurrentPath = function() return current and current.path end,
        Lives = function() return state.lives end,
        Pause = Game.Pause,
    })
    local pause = canvas:FindChild('Hud/PauseButton')
    if pause then
        pause:GetComponent('Button').onClick:AddListener(function()
            UIMgr.OpenView('PauseView')
        end)
    end
end

-- Plays the level file at `levelPath`; false when there is nothing to play.
function Game.Start(levelPath)
    local canvas = lk.SceneObject.Find('Canvas')
    local levelRoot = lk.SceneObject.Find('Canvas/LevelRoot')
    local hud = lk.SceneObject.Find('Canvas/Hud')
    local effects = lk.SceneObject.Find('Canvas/Effects')
    if levelRoot == nil or hud == nil then
        print('the scene has no Canvas/LevelRoot or Canvas/Hud; nothing to play on')
        return false
    end
    local level = Level.Load(levelPath)
    if level == nil then
        return false
    end
    print(Layout.Fit(canvas, levelRoot))
    state = { sp = 0, lives = kStartLives, over = false }
    local layers = makeLayers(levelRoot)
    current = { path = levelPath, level = level, layers = layers }
    listen()
    Hud.Start(hud, level.waveCount)
    Analytics.Start(level.id)
    Scenery.Draw({ [Level.Theme] = layers.Theme, [Level.Plot] = layers.Plots,
                   [Level.DecorateDown] = layers.DecorDown, [Level.DecorateUp] = layers.DecorUp },
        level)
    Roads.Draw(layers.Roads, level)
    local base = placeBase(layers.Base, level)
    Monsters.Init(levelRoot, layers.Units)
    Towers.Start({ beds = layers.Beds, towers = layers.Towers, shots = layers.Shots,
                   rings = layers.Rings }, level, wallet)
    Effects.Start(effects, base)
    setSp(level.startSp)
    setLives(kStartLives)
    Views.CloseAll()
    lk.Time.timeScale = 1
    for i = 1, #level.beds do
        local bed = Towers.Bed(i)
        if not bed.locked then
            Tutorial.Start(canvas:FindChild('Tutorial'), bed.object)
            break
        end
    end
    print('hud: ' .. tostring(Hud.Text('Title')) .. ' | ' .. tostring(Hud.Text('SpLabel')))
    Waves.Start(level)
    return true
end

-- Ends the level being played: every listener, timer and tween stops and the map is emptied.
function Game.Stop()
    if current == nil then
        return
    end
    GameEvents.Clear()
    lk.Tweens.KillAll(false)
    for _, layer in pairs(current.layers) do
        LuaMgr.DestoryInstance(layer)
    end
    local effects = lk.SceneObject.Find('Canvas/Effects')
    for i = (effects and effects.childCount or 0) - 1, 0, -1 do
        LuaMgr.DestoryInstance(effects:GetChild(i))
    end
    Waves.Stop()
    Tutorial.Stop()
    lk.Time.timeScale = 1
    current = nil
end

-- Plays the same level again from its start.
function Game.Restart()
    local path = current and current.path
    Game.Stop()
    if path then
        Game.Start(path)
    end
end

function Game.CurrentLevel()
    return current and current.level
end

function Game.IsOver()
    return state.over
end

-- Escape pauses and resumes.
function Game.Update()
    if lk.Input.GetKeyDown('Escape') and current and not state.over then
        if UIMgr.CheckViewExit('PauseView') and UIMgr.GetViewObj('PauseView').activeSelf then
            UIMgr.CloseView('PauseView')
        else
            UIMgr.OpenView('PauseView')
        end
    end
end

return Game
