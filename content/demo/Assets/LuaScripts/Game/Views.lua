-- The game's views, opened and closed by the host's view manager (UIMgr) with their controllers
-- written here: pause (resume, restart, levels), victory and defeat (restart, levels) and the
-- level menu, which lists the project's level files — so a level the editor has just saved is
-- played from the menu, without a line of Lua.

local Levels = require 'Assets/LuaScripts/Game/Levels.lua'

local Views = {}

local kUI = 'Assets/AssetBundle/UI/'
local kTileTemplate = kUI .. 'LevelTile.template'

local actions -- { Restart(), Play(levelPath), CurrentPath(), Lives(), Pause(on) }

local function label(view, path, key, args)
    local child = view:FindChild(path)
    local text = child and child:GetComponent('LanguageComponent')
    if text then
        text:SetLanguageKey(key, args or {})
    end
end

local function onClick(view, path, fn)
    local child = view:FindChild(path)
    if child then
        child:GetComponent('Button').onClick:AddListener(fn)
    end
end

-- A short grow of the panel as a view opens (on real time: the game may be paused).
local function popIn(view)
    local panel = view:FindChild('Panel')
    panel.transform.localScale = lk.Vector3.new(0.85, 0.85, 1)
    lk.Tween.LocalScale(panel.transform, lk.Vector3.new(1, 1, 1), 0.2)
        :SetEase(lk.Ease.OutBack):SetUnscaledTime(true)
end

local function initPause(view)
    onClick(view, 'Panel/Resume', function() UIMgr.CloseView('PauseView') end)
    onClick(view, 'Panel/Restart', function()
        UIMgr.CloseView('PauseView')
        actions.Restart()
    end)
    onClick(view, 'Panel/Levels', function() UIMgr.OpenView('LevelMenuView') end)
end

local function initResult(view)
    onClick(view, 'Panel/Restart', function() actions.Restart() end)
    onClick(view, 'Panel/Levels', function() UIMgr.OpenView('LevelMenuView') end)
end

local function openResult(view, won)
    local banner = view:FindChild('Panel/Banner'):GetComponent('Image')
    local sprite = LuaMgr.LoadAsset('Sprite', won and 'Assets/Art/UI/banner_victory.png'
        or 'Assets/Art/UI/banner_defeat.png')
    if sprite then
        banner.sprite = sprite
    end
    label(view, 'Panel/Banner/Title', won and 'view_victory' or 'view_defeat')
    if won then
        label(view, 'Panel/Summary', 'view_lives_left', { actions.Lives() })
    else
        label(view, 'Panel/Summary', 'view_defeat_hint')
    end
    popIn(view)
end

-- The level menu: a tile per level file the resource back-end lists.
local function openMenu(view)
    local grid = view:FindChild('Panel/Grid')
    for i = grid.childCount - 1, 0, -1 do
        LuaMgr.DestoryInstance(grid:GetChild(i))
    end
    local levels = Levels.List(actions.CurrentPath())
    local numbers = {}
    for _, level in ipairs(levels) do
        local tile = LuaMgr.Instantiate(kTileTemplate)
        tile.name = 'Level' .. level.number
        tile:SetParent(grid, false)
        tile:FindChild('Number'):GetComponent('TextLabel').text = tostring(level.number)
        tile:GetComponent('Button').onClick:AddListener(function()
            print(string.format('level menu: playing level %d', level.number))
            UIMgr.CloseView('LevelMenuView')
            UIMgr.CloseView('PauseView')
            actions.Play(level.path)
        end)
        numbers[#numbers + 1] = tostring(level.number)
    end
    print(string.format('level menu: %d level(s): %s', #levels, table.concat(numbers, ', ')))
    popIn(view)
end

function Views.Init(canvas, theActions)
    actions = theActions
    UIMgr.Init(canvas)
    UIMgr.Config('PauseView', kUI .. 'PauseView.template', false, initPause,
        function(view)
            actions.Pause(true)
            popIn(view)
            print('view: PauseView')
        end,
        function() actions.Pause(false) end)
    UIMgr.Config('VictoryView', kUI .. 'ResultView.template', false, initResult,
        function(view)
            openResult(view, true)
            print('view: VictoryView')
        end)
    UIMgr.Config('DefeatView', kUI .. 'ResultView.template', false, initResult,
        function(view)
            openResult(view, false)
            print('view: DefeatView')
        end)
    UIMgr.Config('LevelMenuView', kUI .. 'LevelMenuView.template', true,
        function(view)
            onClick(view, 'Panel/Close', function() UIMgr.CloseView('LevelMenuView') end)
        end,
        openMenu)
end

-- Closes every view (a level starts).
function Views.CloseAll()
    for _, id in ipairs({ 'LevelMenuView', 'PauseView', 'VictoryView', 'DefeatView' }) do
        if UIMgr.CheckViewExit(id) then
            UIMgr.CloseView(id)
        end
    end
end

return Views
