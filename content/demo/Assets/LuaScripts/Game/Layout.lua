-- Fits the map and the HUD to the screen. The map is a portrait of 1188 x 1920 map units (the
-- level editor's view); the HUD is a bar across the top of the canvas. On a portrait screen the
-- map stands upright below the bar; on a landscape screen it is turned a quarter to the left
-- (entrances on the left, the base on the right), so that it fills the width instead of a third
-- of it. Pictures that have an up (monsters, beds, decorations, the base) are turned back, so
-- they stand upright either way.

local Layout = {}

Layout.kMapWidth = 1188
Layout.kMapHeight = 1920
Layout.kHudHeight = 64     -- canvas units
Layout.kMargin = 8         -- canvas units around the map

-- The turn of the map in degrees, and the one that makes a child of the map stand upright.
Layout.mapAngle = 0
Layout.uprightAngle = 0
Layout.scale = 1

-- Places `mapRoot` (a UI rectangle under the canvas) for the canvas's size and returns a short
-- description for the log.
function Layout.Fit(canvasObject, mapRoot)
    local size = canvasObject.transform.rect
    local width, height = size.width, size.height
    local freeHeight = height - Layout.kHudHeight - 2 * Layout.kMargin
    local freeWidth = width - 2 * Layout.kMargin
    local landscape = width > height
    local mapW, mapH = Layout.kMapWidth, Layout.kMapHeight
    if landscape then
        mapW, mapH = mapH, mapW
    end
    local scale = math.min(freeWidth / mapW, freeHeight / mapH)
    Layout.scale = scale
    Layout.mapAngle = landscape and 90 or 0
    Layout.uprightAngle = -Layout.mapAngle
    local rect = mapRoot.transform
    rect.anchoredPosition = lk.Vector2.new(0, -Layout.kHudHeight / 2)
    rect.localScale = lk.Vector3.new(scale, scale, 1)
    rect.localEulerAngles = lk.Vector3.new(0, 0, Layout.mapAngle)
    return string.format('layout: canvas %dx%d, map %s at scale %.3f (%dx%d)', math.floor(width + 0.5),
        math.floor(height + 0.5), landscape and 'turned' or 'upright', scale,
        math.floor(mapW * scale + 0.5), math.floor(mapH * scale + 0.5))
end

-- Makes `object`, a child of the map, stand upright on the screen.
function Layout.Upright(object)
    object.transform.localEulerAngles = lk.Vector3.new(0, 0, Layout.uprightAngle)
end

return Layout
