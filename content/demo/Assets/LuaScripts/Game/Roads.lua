-- The roads of the level, drawn over the plots and under the beds and monsters: one strip per
-- straight segment between two nodes (level roads run along the axes), with a round joint on
-- every node so that corners and road ends are closed.

local Art = require 'Assets/LuaScripts/Game/Art.lua'
local Sprites = require 'Assets/LuaScripts/Game/Sprites.lua'

local Roads = {}

local kWidth = 64     -- map units, the width of the road pictures

-- A strip from node a to node b, centred between them and as long as the segment. The strip
-- pictures change only across the road, so they stretch along it.
local function strip(layer, a, b, name)
    local horizontal = math.abs(b.x - a.x) >= math.abs(b.y - a.y)
    local length = math.abs(b.x - a.x) + math.abs(b.y - a.y)
    local w, h = length, kWidth
    if not horizontal then
        w, h = kWidth, length
    end
    local _, image = Sprites.New(layer, name, (a.x + b.x) / 2, (a.y + b.y) / 2, w, h)
    Art.PaintRole(image, horizontal and 'road_h' or 'road_v')
end

local function joint(layer, node, name)
    local _, image = Sprites.New(layer, name, node.x, node.y, kWidth, kWidth)
    Art.PaintRole(image, 'road_joint')
end

function Roads.Draw(layer, level)
    local strips = 0
    for i, road in ipairs(level.roads) do
        for j = 1, #road - 1 do
            strip(layer, road[j], road[j + 1], string.format('Road%d_%d', i, j))
            strips = strips + 1
        end
    end
    -- Joints over the strips, one per distinct node.
    local seen = {}
    for i, road in ipairs(level.roads) do
        for j, node in ipairs(road) do
            local key = node.x .. ',' .. node.y
            if not seen[key] then
                seen[key] = true
                joint(layer, node, string.format('Joint%d_%d', i, j))
            end
        end
    end
    print(string.format('roads drawn: %d strips', strips))
end

-- The level's base: where the first road ends.
function Roads.BasePoint(level)
    local road = level.roads[1]
    return road and road[#road] or { x = 0, y = 0 }
end

return Roads
