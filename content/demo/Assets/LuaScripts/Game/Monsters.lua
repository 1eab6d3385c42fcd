-- Monsters: made from a template under the level root, walked along their road node by node
-- with position tweens, hit by towers, and removed when killed or at the base.

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'

local Monsters = {}

local kTemplate = 'Assets/AssetBundle/Prefabs/MonsterPrefab.template'
local kLinear = 1

-- Walking speed in map units per second, by the level file's monster id.
local kSpeed = { slime = 420, bat = 600, golem = 300 }
local kDefaultSpeed = 400

local root          -- the level root: map coordinates are its local coordinates
local live = {}     -- id -> monster
local nextId = 0

function Monsters.Init(levelRoot)
    root = levelRoot
end

-- World position of a map point (the level root is scaled with the screen).
local function world(x, y)
    return root.transform:TransformPoint(lk.Vector3.new(x, y, 0))
end

-- The monster's position in map coordinates.
function Monsters.MapPosition(monster)
    return root.transform:InverseTransformPoint(monster.object.transform.position)
end

local function remove(monster)
    live[monster.id] = nil
    LuaMgr.DestoryInstance(monster.object)
end

-- Tweens the monster to node `index` of its road, then on to the next.
local function walkTo(monster, index)
    local road = monster.road
    local from, to = road[index - 1], road[index]
    local distance = math.sqrt((to.x - from.x) ^ 2 + (to.y - from.y) ^ 2)
    LuaMgr.TweenPosition(monster.object.transform, world(to.x, to.y), distance / monster.speed,
        kLinear, function()
            if not live[monster.id] then
                return -- killed on the way
            end
            if index == #road then
                print(string.format('monster %d reached the base', monster.id))
                remove(monster)
                GameEvents.Raise(GameEvents.MonsterReachedBase, { monster.id })
            else
                print(string.format('monster %d moved to node %d (%d, %d)', monster.id, index,
                    to.x, to.y))
                walkTo(monster, index + 1)
            end
        end, false)
end

-- A monster of `wave` at the entrance of `road`, walking.
function Monsters.Spawn(wave, road)
    nextId = nextId + 1
    local object = LuaMgr.Instantiate(kTemplate)
    object.name = string.format('Monster%d_%s', nextId, wave.mMonsterId or 'monster')
    object:SetParent(root, false)
    object.transform.position = world(road[1].x, road[1].y)
    local monster = {
        id = nextId,
        object = object,
        road = road,
        blood = wave.mMonsterBlood,
        award = wave.mAward,
        speed = kSpeed[wave.mMonsterId] or kDefaultSpeed,
    }
    live[monster.id] = monster
    print(string.format('monster %d (%s, blood %d) enters at (%d, %d)', monster.id,
        wave.mMonsterId or '?', monster.blood, road[1].x, road[1].y))
    GameEvents.Raise(GameEvents.MonsterSpawned, { monster.id })
    walkTo(monster, 2)
    return monster
end

-- Takes `damage` off the monster; a monster without blood left dies.
function Monsters.Hit(monster, damage)
    monster.blood = monster.blood - damage
    if monster.blood <= 0 then
        print(string.format('monster %d killed (+%d SP)', monster.id, monster.award))
        remove(monster)
        GameEvents.Raise(GameEvents.MonsterKilled, { monster.id, monster.award })
    end
end

-- The live monster nearest to map point (x, y) within `range`, or nil.
function Monsters.Nearest(x, y, range)
    local best, bestDistance = nil, range
    for _, monster in pairs(live) do
        local p = Monsters.MapPosition(monster)
        local d = math.sqrt((p.x - x) ^ 2 + (p.y - y) ^ 2)
        if d <= bestDistance then
            best, bestDistance = monster, d
        end
    end
    return best
end

function Monsters.Count()
    local n = 0
    for _ in pairs(live) do
        n = n + 1
    end
    return n
end

return Monsters
