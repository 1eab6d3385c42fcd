-- What the game shows beside the play itself: coins that fly from a killed monster to the SP
-- counter, and the base that shakes (its ScreenShake) and flashes when a monster reaches it.

local Art = require 'Assets/LuaScripts/Game/Art.lua'
local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Hud = require 'Assets/LuaScripts/Game/Hud.lua'
local Sprites = require 'Assets/LuaScripts/Game/Sprites.lua'

local Effects = {}

local kCoinSeconds = 0.6

local layer   -- on the canvas above the map, in screen orientation

local function flyCoin(x, y)
    local coin, image = Sprites.New(layer, 'Coin', 0, 0, 30, 30)
    Art.PaintRole(image, 'coin')
    coin.transform.position = lk.Vector3.new(x, y, 0)
    local target = Hud.CoinTarget()
    if target == nil then
        LuaMgr.DestoryInstance(coin)
        return
    end
    lk.Tween.Position(coin.transform, target, kCoinSeconds):SetEase(lk.Ease.InQuad)
        :OnComplete(function()
            LuaMgr.DestoryInstance(coin)
            Hud.PulseSp()
        end)
end

function Effects.Start(effectsLayer, base)
    layer = effectsLayer
    GameEvents.On(GameEvents.MonsterKilled, function(args) flyCoin(args[3], args[4]) end)
    GameEvents.On(GameEvents.MonsterReachedBase, function()
        local shake = base:GetComponent('ScreenShake')
        if shake then
            shake:ShakePosition()
        end
        local image = base:GetComponent('Image')
        local color = image.color
        image.color = lk.Color.new(1, 0.35, 0.3, 1)
        lk.Tween.Color(image, color, 0.4)
    end)
end

return Effects
