-- The roads of the level, drawn under everything else on the map: one strip per straight
-- segment between two nodes (level roads run along the axes).

local Roads = {}

local kRoadTemplate = 'Assets/AssetBundle/Prefabs/RoadPrefab.template'
local kWidth = 40 -- map units

-- A strip from node a to node b: centred between them, as long as the segment plus the width,
-- so that strips meeting at a corner overlap instead of leaving a notch.
local function strip(root, a, b, name)
    local object = LuaMgr.Instantiate(kRoadTemplate)
    object.name = name
    object:SetParent(root, false)
    local rect = object.transform
    rect.anchoredPosition = lk.Vector2.new((a.x + b.x) / 2, (a.y + b.y) / 2)
    rect.sizeDelta = lk.Vector2.new(math.abs(b.x - a.x) + kWidth, math.abs(b.y - a.y) + kWidth)
end

function Roads.Draw(root, level)
    local strips = 0
    for i, road in ipairs(level.roads) do
        for j = 1, #road - 1 do
            strip(root, road[j], road[j + 1], string.format('Road%d_%d', i, j))
            strips = strips + 1
        end
    end
    print(string.format('roads drawn: %d strips', strips))
end

return Roads
