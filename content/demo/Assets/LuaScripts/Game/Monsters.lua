-- Monsters: made from their kind's template on the map's unit layer (a skeleton that walks),
-- walked along their road node by node with position tweens, hit by towers (the skeleton's hit
-- animation and a shorter health bar), and removed when killed (after their death animation) or
-- at the base.

local Art = require 'Assets/LuaScripts/Game/Art.lua'
local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Layout = require 'Assets/LuaScripts/Game/Layout.lua'

local Monsters = {}

local kPrefabs = 'Assets/AssetBundle/Prefabs/'
local kLinear = 1
local kBarWidth = 60
local kDieSeconds = 0.5

-- By the level file's monster id: walking speed in map units per second and the template. A
-- monster id without a kind of its own walks as a plain shape.
local kKinds = {
    slime = { speed = 420, template = 'SlimePrefab.template' },
    bat = { speed = 600, template = 'BatPrefab.template' },
    golem = { speed = 300, template = 'GolemPrefab.template' },
}
local kDefaultKind = { speed = 400, template = 'MonsterPrefab.template' }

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

-- A killed monster leaves the game at once and its figure plays its death before it goes.
local function die(monster)
    live[monster.id] = nil
    lk.Tweens.Kill(monster.object.transform)
    if monster.fill then
        monster.fill.parent:SetActive(false)
    end
    if monster.figure then
        monster.figure.state:SetAnimation(0, 'die', false)
    end
    lk.Object.Destroy(monster.object, monster.figure and kDieSeconds or 0)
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
    local object = LuaMgr.Instantiate(kPrefabs .. kind.template)
    object.name = string.format('Monster%d_%s', nextId, kindName)
    object:SetParent(layer, false)
    object.transform.position = world(road[1].x, road[1].y)
    Layout.Upright(object)
    local body = object:GetComponent('Image')
    local figure = object:GetComponentInChildren('SkeletonUIGraphic')
    local monster = {
        id = nextId,
        object = object,
        body = body,
        bodyColor = body and body.color,
        figure = figure,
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

-- The monster was hit: its figure's hit animation (a white flash, a red tint, a squash), then
-- the walk again; a plain shape flashes white.
local function flash(monster)
    if monster.figure then
        local state = monster.figure.state
        state:SetAnimation(0, 'hit', false)
        state:AddAnimation(0, 'walk', true, 0)
    elseif monster.body then
        monster.body.color = lk.Color.new(1, 1, 1, 1)
        lk.Tween.Color(monster.body, monster.bodyColor, 0.18)
    end
    lk.Tween.PunchScale(monster.object.transform, lk.Vector3.new(0.2, 0.2, 0), 0.2, 6, 1)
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
        die(monster)
        GameEvents.Raise(GameEvents.MonsterKilled, { monster.id, monster.award, at.x, at.y })
        return
    end
    flash(monster)
    if monster.fill then
        local share = math.max(0, monster.blood / monster.maxBlood)
        monster.fill.transform.sizeDelta = lk.Vector2.new(kBarWidth * share, 8)
        if share < 0.35 then
            Art.PaintRole(monster.fill:GetComponent('Image'), 'hp_fill_low')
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
