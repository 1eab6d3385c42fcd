-- A level file as the level editor saves it: roads of nodes from an entrance to the base,
-- turns of monster waves, and the map's items: the theme picture, plots, decorations below and
-- above, and tower beds (by their type), each with its picture, place and size.

local Level = {}

Level.Theme, Level.Plot, Level.DecorateDown, Level.TowerBed, Level.DecorateUp = 2, 3, 4, 5, 6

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
        beds = {},    -- { x, y, width, height, picture, locked }
        scenery = {}, -- { kind, x, y, width, height, picture }, in the file's order
        waveCount = 0,
    }
    for _, turn in ipairs(level.turns) do
        level.waveCount = level.waveCount + #(turn.mWaveList or {})
    end
    for i, road in ipairs(data.mRoad or {}) do
        local nodes = {}
        for j, node in ipairs(road) do
            nodes[j] = { x = node.x, y = node.y }
        end
        level.roads[i] = nodes
    end
    for _, item in ipairs(data.mSceneNodes or {}) do
        local entry = { kind = item.mType, x = item.x or 0, y = item.y or 0,
                        width = item.width or 0, height = item.hight or 0,
                        picture = item.assetPath }
        if item.mType == Level.TowerBed then
            entry.locked = item.isLock
            level.beds[#level.beds + 1] = entry
        elseif item.mType == Level.Theme or item.mType == Level.Plot
            or item.mType == Level.DecorateDown or item.mType == Level.DecorateUp then
            level.scenery[#level.scenery + 1] = entry
        end
    end
    print(string.format('level %d loaded: %d roads, %d turns, %d tower beds, start SP %d',
        level.id, #level.roads, #level.turns, #level.beds, level.startSp))
    return level
end

return Level
