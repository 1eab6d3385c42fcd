-- Record tables the scripts own: JSON arrays of records under Assets/AssetBundle/TableConfige/,
-- read on first use and indexed by their ID.

local Tables = {}

local kFolder = 'Assets/AssetBundle/TableConfige/'

-- fileName -> { [tostring(ID)] = record }, or false for a table that could not be read (so a
-- missing file is reported once, not on every lookup).
local loaded = {}

local function load(fileName)
    local path = kFolder .. fileName .. '.json'
    local asset = LuaMgr.LoadAsset('txt', path)
    if asset == nil then
        print('table ' .. path .. ' not found')
        return false
    end
    local ok, records = pcall(lk.Json.Decode, asset.text)
    if not ok then
        print('table ' .. path .. ' is not valid JSON: ' .. records)
        return false
    end
    local byId = {}
    for _, record in ipairs(records) do
        byId[tostring(record.ID)] = record
    end
    return byId
end

-- The whole table, or nil when it cannot be read.
function Tables.Get(fileName)
    if loaded[fileName] == nil then
        loaded[fileName] = load(fileName)
    end
    return loaded[fileName] or nil
end

-- One record by its ID (number or string), or nil.
function Tables.Record(fileName, id)
    local byId = Tables.Get(fileName)
    return byId and byId[tostring(id)]
end

-- One field of one record, or nil; what the host's GetTableRecordByKey answers.
function Tables.Field(fileName, id, key)
    local record = Tables.Record(fileName, id)
    return record and record[key]
end

return Tables
