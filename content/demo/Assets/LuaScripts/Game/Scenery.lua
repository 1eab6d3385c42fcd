-- The level's scenery as the level editor saved it: the theme picture, the plots and the lower
-- decorations under the roads, the upper decorations over the monsters. Each item is its picture
-- at its saved place and size; decorations stand upright when the map is turned.

local Layout = require 'Assets/LuaScripts/Game/Layout.lua'
local Level = require 'Assets/LuaScripts/Game/Level.lua'
local Art = require 'Assets/LuaScripts/Game/Art.lua'
local Sprites = require 'Assets/LuaScripts/Game/Sprites.lua'

local Scenery = {}

local kLayerNames = {
    [Level.Theme] = 'Theme', [Level.Plot] = 'Plots',
    [Level.DecorateDown] = 'DecorDown', [Level.DecorateUp] = 'DecorUp',
}

-- Draws the items into `layers` (kind -> layer object); returns how many were drawn.
function Scenery.Draw(layers, level)
    local counts = {}
    for i, item in ipairs(level.scenery) do
        local layer = layers[item.kind]
        local w, h = item.width, item.height
        if w <= 0 or h <= 0 then
            local sprite = Art.Sprite(item.picture)
            w, h = sprite and sprite.width or 64, sprite and sprite.height or 64
        end
        local object, image = Sprites.New(layer, string.format('%s%d', kLayerNames[item.kind], i),
            item.x, item.y, w, h)
        Art.Paint(image, item.picture, { 0.4, 0.6, 0.3, 1 })
        if item.kind == Level.DecorateDown or item.kind == Level.DecorateUp then
            Layout.Upright(object)
        end
        counts[item.kind] = (counts[item.kind] or 0) + 1
    end
    print(string.format('scenery drawn: %d theme, %d plots, %d decorations below, %d above',
        counts[Level.Theme] or 0, counts[Level.Plot] or 0, counts[Level.DecorateDown] or 0,
        counts[Level.DecorateUp] or 0))
end

return Scenery
