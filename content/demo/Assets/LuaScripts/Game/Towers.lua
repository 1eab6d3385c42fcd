-- Tower beds and towers. Every bed of the level is a button on the map; clicking a free,
-- unlocked bed builds the first tower of TowerConfig there when the SP suffice. A tower shoots
-- the nearest monster in range at a fixed rate.

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Monsters = require 'Assets/LuaScripts/Game/Monsters.lua'
local Tables = require 'Assets/LuaScripts/Game/Tables.lua'
local Timer = require 'Assets/LuaScripts/Game/Timer.lua'

local Towers = {}

local kBedTemplate = 'Assets/AssetBundle/Prefabs/TowerBedPrefab.template'
local kTowerTemplate = 'Assets/AssetBundle/Prefabs/TowerPrefab.template'
local kTowerKind = 1          -- the TowerConfig record built on a bed
local kUnitsPerRange = 100    -- TowerConfig ranges are in map cells of 100 units
local kShotInterval = 0.5     -- seconds between two shots of a tower

local root
local beds = {}
local wallet -- answers Spend(cost) -> bool

-- Calls fn when the object's button is clicked.
local function onClick(object, fn)
    local button = object:GetComponent('Button')
    button.onClick:AddListener(fn)
end

local function shoot(tower)
    local target = Monsters.Nearest(tower.x, tower.y, tower.range)
    if target then
        Monsters.Hit(target, tower.damage)
    end
end

local function build(index)
    local bed = beds[index]
    if bed.tower then
        print(string.format('tower bed %d already has a tower', index))
        return
    end
    if bed.locked then
        print(string.format('tower bed %d is locked', index))
        return
    end
    local kind = Tables.Record('TowerConfig', kTowerKind)
    if not wallet.Spend(kind.Cost) then
        print(string.format('not enough SP for a %s (%d)', kind.Name, kind.Cost))
        return
    end
    local object = LuaMgr.Instantiate(kTowerTemplate)
    object.name = 'Tower' .. index
    object:SetParent(root, false)
    object.transform.position = bed.object.transform.position
    local tower = { x = bed.x, y = bed.y, range = kind.Range * kUnitsPerRange,
                    damage = kind.Damage }
    bed.tower = tower
    print(string.format('tower placed: %s on bed %d at (%d, %d)', kind.Name, index, bed.x, bed.y))
    GameEvents.Raise(GameEvents.TowerPlaced, { index, kind.Name, kind.Cost })
    Timer.Every(kShotInterval, function() shoot(tower) end)
end

-- Places a bed button for each tower bed of the level. `theWallet.Spend(cost)` pays for towers.
function Towers.Start(levelRoot, level, theWallet)
    root = levelRoot
    wallet = theWallet
    for i, bed in ipairs(level.beds) do
        local object = LuaMgr.Instantiate(kBedTemplate)
        object.name = 'TowerBed' .. i
        object:SetParent(root, false)
        object.transform.position = root.transform:TransformPoint(lk.Vector3.new(bed.x, bed.y, 0))
        beds[i] = { object = object, x = bed.x, y = bed.y, locked = bed.locked }
        local at = object.transform.position
        print(string.format('tower bed %d at (%d, %d)%s, world (%.1f, %.1f)', i, bed.x, bed.y,
            bed.locked and ' locked' or '', at.x, at.y))
        onClick(object, function() build(i) end)
    end
end

-- Builds on bed `index` as a click would.
Towers.Build = build

return Towers
