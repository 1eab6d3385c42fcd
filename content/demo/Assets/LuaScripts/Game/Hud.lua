-- The labels at the top of the screen. Each carries a LanguageComponent: the scripts give it a
-- key of Table_Language and the numbers to show, and the component picks the text for the
-- current language (and switches it when the language changes).

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'

local Hud = {}

local labels = {} -- name -> LanguageComponent

local function show(name, key, args)
    local label = labels[name]
    if label then
        label:SetLanguageKey(key, args)
    end
end

function Hud.Start(hudObject, turnCount)
    for _, name in ipairs({ 'Title', 'WaveLabel', 'SpLabel', 'LivesLabel' }) do
        local child = hudObject:FindChild(name)
        labels[name] = child and child:GetComponent('LanguageComponent')
    end
    -- The title's key is set in the scene; it woke before the host was ready, so it still shows
    -- the label's own text until asked again.
    if labels.Title then
        labels.Title:ResetLanguage(LuaMgr.GetCurrentLanguage())
    end
    show('WaveLabel', 'hud_wave', { 0, turnCount })
    GameEvents.On(GameEvents.WaveStarted, function(args)
        show('WaveLabel', 'hud_wave', { args[1], turnCount })
    end)
    GameEvents.On(GameEvents.SpChanged, function(args) show('SpLabel', 'hud_sp', { args[1] }) end)
    GameEvents.On(GameEvents.LivesChanged, function(args)
        show('LivesLabel', 'hud_lives', { args[1] })
    end)
    GameEvents.On(GameEvents.GameOver, function(args)
        show('Title', args[1] and 'hud_victory' or 'hud_defeat', {})
    end)
end

-- The text a label shows now (for the log).
function Hud.Text(name)
    local label = labels[name]
    local text = label and label.sceneObject:GetComponent('TextLabel')
    local ok, shown = pcall(function() return text.text end)
    return ok and shown or nil
end

return Hud
