-- Small UI objects made from one template: a rectangle with an image, placed in its parent's
-- local units. Scenery, projectiles, coins, health bars and the range ring are all such objects.

local Sprites = {}

local kTemplate = 'Assets/AssetBundle/Prefabs/SpritePrefab.template'

-- A new sprite object under `parent` at (x, y) of size (w, h), named `name`.
function Sprites.New(parent, name, x, y, w, h)
    local object = LuaMgr.Instantiate(kTemplate)
    object.name = name
    object:SetParent(parent, false)
    local rect = object.transform
    rect.anchoredPosition = lk.Vector2.new(x, y)
    rect.sizeDelta = lk.Vector2.new(w, h)
    return object, object:GetComponent('Image')
end

-- An empty holder stretched over `parent`: a layer that keeps its children in drawing order.
function Sprites.Layer(parent, name)
    local object, image = Sprites.New(parent, name, 0, 0, 0, 0)
    image.enabled = false
    local rect = object.transform
    rect.anchorMin = lk.Vector2.new(0, 0)
    rect.anchorMax = lk.Vector2.new(1, 1)
    rect.sizeDelta = lk.Vector2.new(0, 0)
    return object
end

return Sprites
