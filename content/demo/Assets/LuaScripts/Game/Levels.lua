-- Where level files are: the level editor saves level n as LevelData/<folder>/<n>.json under
-- Assets/AssetBundle, levels 1 to 199 in folder 200, 200 to 399 in folder 400, and so on.

local Levels = {}

local kFolder = 'Assets/AssetBundle/LevelData/'

function Levels.Path(level)
    return string.format('%s%s%d.json', kFolder, CommonTools.LevelFolder(level), level)
end

-- The level files the resource back-end can list, by level number: { {number, path}, ... }.
-- A back-end that cannot list (the resources back-end) gives the level being played, if any.
function Levels.List(currentPath)
    local levels = {}
    for _, path in ipairs(LuaMgr.ListAssets(kFolder)) do
        local folder, number = path:match('/(%d+)/(%d+)%.json$')
        number = tonumber(number)
        if number and number >= 1 and Levels.Path(number) == path then
            levels[#levels + 1] = { number = number, path = path }
        end
    end
    if #levels == 0 and currentPath then
        local number = tonumber(currentPath:match('/(%d+)%.json$'))
        levels[1] = { number = number or 1, path = currentPath }
    end
    table.sort(levels, function(a, b) return a.number < b.number end)
    return levels
end

return Levels
