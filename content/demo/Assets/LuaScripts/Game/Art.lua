-- The pictures the game shows, by role. Each role names a picture of the project's art folders,
-- or none: an image without a picture is a rectangle of the role's colour, and so is one whose
-- picture cannot be loaded (said once in the log), so the game stays playable.

local Art = {}

local kRoles = {
    monster = { path = nil, color = { 0.85, 0.2, 0.25, 1 } },
    tower_base = { path = 'Assets/Art/Towers/arrow_base.png', color = { 0.35, 0.38, 0.45, 1 } },
    shot_1 = { path = 'Assets/Art/Effects/arrow_shot.png', color = { 1, 0.95, 0.6, 1 } },
    shot_2 = { path = 'Assets/Art/Effects/cannonball.png', color = { 0.15, 0.15, 0.18, 1 } },
    hit_1 = { path = 'Assets/Art/Effects/spark.png', color = { 1, 0.9, 0.5, 0.8 } },
    hit_2 = { path = 'Assets/Art/Effects/smoke.png', color = { 0.6, 0.6, 0.6, 0.8 } },
    base = { path = 'Assets/Art/Play/base.png', color = { 0.75, 0.3, 0.3, 1 } },
    coin = { path = 'Assets/Art/Play/coin.png', color = { 1, 0.82, 0.2, 1 } },
    heart = { path = 'Assets/Art/Play/heart.png', color = { 0.9, 0.2, 0.3, 1 } },
    road_h = { path = 'Assets/Art/Road/road_h.png', color = { 0.8, 0.7, 0.5, 1 } },
    road_v = { path = 'Assets/Art/Road/road_v.png', color = { 0.8, 0.7, 0.5, 1 } },
    road_joint = { path = 'Assets/Art/Road/road_joint.png', color = { 0.8, 0.7, 0.5, 1 } },
    hp_fill = { path = 'Assets/Art/Play/healthbar_fill.png', color = { 0.3, 0.9, 0.3, 1 } },
    hp_fill_low = { path = 'Assets/Art/Play/healthbar_fill_low.png', color = { 0.95, 0.3, 0.2, 1 } },
    ring = { path = 'Assets/Art/Play/range_ring.png', color = { 1, 1, 1, 0.5 } },
}

local cache = {}   -- path -> sprite, or false when it could not be loaded

-- The sprite at `path`, or nil (reported once per path).
function Art.Sprite(path)
    if path == nil or path == '' then
        return nil
    end
    if cache[path] == nil then
        local sprite = LuaMgr.LoadAsset('Sprite', path)
        if sprite == nil then
            print('art: no picture at ' .. path .. '; a plain shape stands in')
        end
        cache[path] = sprite or false
    end
    return cache[path] or nil
end

-- Gives `image` the picture at `path`, or `color` (an {r, g, b, a} table) when there is none.
-- True when the picture was found.
function Art.Paint(image, path, color)
    local sprite = Art.Sprite(path)
    if sprite then
        image.sprite = sprite
        image.color = lk.Color.new(1, 1, 1, 1)
        return true
    end
    local c = color or { 1, 0, 1, 1 }
    image.color = lk.Color.new(c[1], c[2], c[3], c[4])
    return false
end

-- Paints `image` as the role's picture (or its colour).
function Art.PaintRole(image, role)
    local entry = kRoles[role] or kRoles.monster
    return Art.Paint(image, entry.path, entry.color)
end

-- The role's stand-in colour.
function Art.Color(role)
    local c = (kRoles[role] or kRoles.monster).color
    return lk.Color.new(c[1], c[2], c[3], c[4])
end

return Art
