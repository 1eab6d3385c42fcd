-- The bar at the top of the screen and the messages at the bottom. Each label carries a
-- LanguageComponent: the scripts give it a key of Table_Language and the numbers to show, and the
-- component picks the text for the current language (and switches it when the language changes).
--
-- The wave label counts the waves of the whole level as they enter ("Wave 2 of 3"); before the
-- first one it says how many are coming.

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'

local Hud = {}

local kMessageSeconds = 2.0

local labels = {} -- name -> LanguageComponent
local hudObject
local message      -- the message panel
local messageTween

local function show(name, key, args)
    local label = labels[name]
    if label then
        label:SetLanguageKey(key, args)
    end
end

local function find(path)
    return hudObject and hudObject:FindChild(path)
end

-- Shows the message of `key` (with `args`) at the bottom for a moment.
function Hud.Message(key, args)
    if message == nil then
        return
    end
    if messageTween then
        messageTween:Kill(false)
    end
    message:SetActive(true)
    show('Message/Text', key, args or {})
    local panel = message:GetComponent('Image')
    local text = message:FindChild('Text'):GetComponent('TextLabel')
    panel.color = lk.Color.new(0.1, 0.05, 0.05, 0.85)
    text.color = lk.Color.new(1, 0.85, 0.8, 1)
    message.transform.localScale = lk.Vector3.new(1, 1, 1)
    lk.Tween.PunchScale(message.transform, lk.Vector3.new(0.08, 0.08, 0), 0.25, 5, 1)
    messageTween = lk.Sequence.new()
        :AppendInterval(kMessageSeconds)
        :Append(lk.Tween.Fade(panel, 0, 0.4))
        :Join(lk.Tween.Fade(text, 0, 0.4))
        :AppendCallback(function() message:SetActive(false) end)
    print('message: ' .. tostring(Hud.Text('Message/Text')))
end

-- Where coins fly to: the world position of the SP counter's icon.
function Hud.CoinTarget()
    local icon = find('SpIcon')
    return icon and icon.transform.position
end

-- A little kick of the SP counter when coins arrive.
function Hud.PulseSp()
    local label = find('SpLabel')
    if label then
        lk.Tween.PunchScale(label.transform, lk.Vector3.new(0.2, 0.2, 0), 0.25, 6, 1)
    end
end

function Hud.Start(theHud, waveCount)
    hudObject = theHud
    labels = {}
    for _, name in ipairs({ 'Title', 'WaveLabel', 'SpLabel', 'LivesLabel', 'Message/Text' }) do
        local child = hudObject:FindChild(name)
        labels[name] = child and child:GetComponent('LanguageComponent')
    end
    message = hudObject:FindChild('Message')
    -- The title's key is set in the scene; it woke before the host was ready, so it still shows
    -- the label's own text until asked again.
    if labels.Title then
        labels.Title:ResetLanguage(LuaMgr.GetCurrentLanguage())
        local title = labels.Title.sceneObject
        title:SetActive(true)
        local text = title:GetComponent('TextLabel')
        text.color = lk.Color.new(1, 1, 1, 1)
        lk.Tween.Fade(text, 0, 0.6):SetDelay(2.5)
    end
    local entered = 0
    show('WaveLabel', 'hud_ready', { waveCount })
    GameEvents.On(GameEvents.WaveStarted, function()
        entered = entered + 1
        show('WaveLabel', 'hud_wave', { entered, waveCount })
    end)
    GameEvents.On(GameEvents.SpChanged, function(args) show('SpLabel', 'hud_sp', { args[1] }) end)
    GameEvents.On(GameEvents.LivesChanged, function(args)
        show('LivesLabel', 'hud_lives', { args[1] })
    end)
    GameEvents.On(GameEvents.Refused, function(args) Hud.Message(args[1], args[2]) end)
end

-- The text a label shows now (for the log).
function Hud.Text(name)
    local label = labels[name]
    local text = label and label.sceneObject:GetComponent('TextLabel')
    local ok, shown = pcall(function() return text.text end)
    return ok and shown or nil
end

return Hud
