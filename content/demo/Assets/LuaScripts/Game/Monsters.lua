-- Monsters: made from a template on the map's unit layer, walked along their road node by node
-- with position tweens, hit by towers (a flash and a shorter health bar), and removed when killed
-- or at the base.

local Art = require 'Assets/LuaScripts/Game/Art.lua'
local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Layout = require 'Assets/LuaScripts/Game/Layout.lua'

local Monsters = {}

local kTemplate = 'Assets/AssetBundle/Prefabs/MonsterPrefab.template'
local kLinear = 1
local kBarWidth = 64

-- By the level file's monster id: walking speed in map units per second and size in map units.
local kKinds = {
    slime = { speed = 420, size = 64 },
    bat = { speed = 600, size = 56 },
    golem = { speed = 300, size = 92 },
}
local kDefaultKind = { speed = 400, size = 64 }

local root          -- the map root: map coordinates are its local coordinates
local layer         -- where monsters are put
local live = {}     -- id -> monster
local nextId = 0

function Monsters.Init(mapRoot, unitLayer)
    root = mapRoot
    layer = unitLayer
    live = {}
    nextId = 0
end

-- World position of a map point.
local function world(x, y)
    return root.transform:TransformPoint(lk.Vector3.new(x, y, 0))
end

-- The monster's position in map coordinates.
function Monsters.MapPosition(monster)
    return root.transform:InverseTransformPoint(monster.object.transform.position)
end

function Monsters.IsAlive(monster)
    return live[monster.id] == monster
end

local function remove(monster)
    live[monster.id] = nil
    lk.Tweens.Kill(monster.object.transform)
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
                print(string.format('monster %d moved to node %d (%g, %g)', monster.id, index,
                    to.x, to.y))
                walkTo(monster, index + 1)
            end
        end, false)
end

-- A monster of `wave` at the entrance of `road`, walking.
function Monsters.Spawn(wave, road)
    nextId = nextId + 1
    local kindName = wave.mMonsterId or 'monster'
    local kind = kKinds[kindName] or kDefaultKind
    local object = LuaMgr.Instantiate(kTemplate)
    object.name = string.format('Monster%d_%s', nextId, kindName)
    object:SetParent(layer, false)
    object.transform.sizeDelta = lk.Vector2.new(kind.size, kind.size)
    object.transform.position = world(road[1].x, road[1].y)
    Layout.Upright(object)
    local body = object:GetComponent('Image')
    Art.PaintRole(body, 'monster_' .. kindName)
    local monster = {
        id = nextId,
        object = object,
        body = body,
        bodyColor = body.color,
        fill = object:FindChild('HpBack/HpFill'),
        road = road,
        blood = wave.mMonsterBlood,
        maxBlood = math.max(1, wave.mMonsterBlood),
        award = wave.mAward,
        speed = kind.speed,
    }
    live[monster.id] = monster
    print(string.format('monster %d (%s, blood %d) enters at (%g, %g)', monster.id,
        wave.mMonsterId or '?', monster.blood, road[1].x, road[1].y))
    GameEvents.Raise(GameEvents.MonsterSpawned, { monster.id })
    walkTo(monster, 2)
    return monster
end

-- A short white flash and a kick of the size: the monster was hit.
local function flash(monster)
    monster.body.color = lk.Color.new(1, 1, 1, 1)
    lk.Tween.Color(monster.body, monster.bodyColor, 0.18)
    lk.Tween.PunchScale(monster.object.transform, lk.Vector3.new(0.25, 0.25, 0), 0.2, 6, 1)
end

-- Takes `damage` off the monster; a monster without blood left dies.
function Monsters.Hit(monster, damage)
    if not Monsters.IsAlive(monster) then
        return
    end
    monster.blood = monster.blood - damage
    GameEvents.Raise(GameEvents.MonsterHit, { monster.id, damage })
    if monster.blood <= 0 then
        print(string.format('monster %d killed (+%d SP)', monster.id, monster.award))
        local at = monster.object.transform.position
        remove(monster)
        GameEvents.Raise(GameEvents.MonsterKilled, { monster.id, monster.award, at.x, at.y })
        return
    end
    flash(monster)
    if monster.fill then
        local share = math.max(0, monster.blood / monster.maxBlood)
        monster.fill.transform.sizeDelta = lk.Vector2.new(kBarWidth * share, 8)
        if share < 0.35 then
            monster.fill:GetComponent('Image').color = lk.Color.new(0.95, 0.3, 0.2, 1)
        end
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
