-- The roads of the level, drawn over the plots and under the beds and monsters: one strip per
-- straight segment between two nodes (level roads run along the axes), a darker edge under a
-- lighter surface.

local Art = require 'Assets/LuaScripts/Game/Art.lua'
local Sprites = require 'Assets/LuaScripts/Game/Sprites.lua'

local Roads = {}

local kWidth = 56     -- map units
local kEdge = 8       -- map units of edge on each side

-- A strip from node a to node b, `width` wide: centred between them and as long as the segment
-- plus the width, so that strips meeting at a corner overlap instead of leaving a notch.
local function strip(layer, a, b, width, name, role)
    local _, image = Sprites.New(layer, name, (a.x + b.x) / 2, (a.y + b.y) / 2,
        math.abs(b.x - a.x) + width, math.abs(b.y - a.y) + width)
    Art.PaintRole(image, role)
end

function Roads.Draw(layer, level)
    local strips = 0
    -- Every edge first, then every surface, so a crossing road does not draw its edge over
    -- the other's surface.
    for _, pass in ipairs({ { 'Edge', 'road_edge', kWidth + 2 * kEdge }, { 'Road', 'road', kWidth } }) do
        for i, road in ipairs(level.roads) do
            for j = 1, #road - 1 do
                strip(layer, road[j], road[j + 1], pass[3], string.format('%s%d_%d', pass[1], i, j),
                    pass[2])
                if pass[1] == 'Road' then
                    strips = strips + 1
                end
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
