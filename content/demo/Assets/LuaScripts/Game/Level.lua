-- A level file as the level editor saves it: roads of nodes from an entrance to the base,
-- turns of monster waves, and the map's items (tower beds are the items of type 5).

local Level = {}

local kTowerBed = 5

-- The level at `path` (a JSON text asset), or nil with the reason printed.
function Level.Load(path)
    local asset = LuaMgr.LoadAsset('txt', path)
    if asset == nil then
        print('level ' .. path .. ' not found')
        return nil
    end
    local ok, data = pcall(lk.Json.Decode, asset.text)
    if not ok then
        print('level ' .. path .. ' is not valid JSON: ' .. data)
        return nil
    end
    local level = {
        id = data.mLevelId,
        startSp = data.mStartSp or 0,
        roads = {},   -- roads[i] = { {x, y}, ... }, entrance first, the base last
        turns = data.mMonster or {},
        beds = {},    -- { x, y, locked }
    }
    for i, road in ipairs(data.mRoad or {}) do
        local nodes = {}
        for j, node in ipairs(road) do
            nodes[j] = { x = node.x, y = node.y }
        end
        level.roads[i] = nodes
    end
    for _, item in ipairs(data.mSceneNodes or {}) do
        if item.mType == kTowerBed then
            level.beds[#level.beds + 1] = { x = item.x, y = item.y, locked = item.isLock }
        end
    end
    print(string.format('level %d loaded: %d roads, %d turns, %d tower beds, start SP %d',
        level.id, #level.roads, #level.turns, #level.beds, level.startSp))
    return level
end

return Level
