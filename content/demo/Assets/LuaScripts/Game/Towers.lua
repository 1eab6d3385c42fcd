-- Tower beds and towers. Every bed of the level is a button on the map, drawn with the picture
-- the level file names (locked beds have their own). Clicking a free, unlocked bed builds a tower
-- there when the SP suffice: odd beds take the first kind of TowerConfig, even beds the second.
-- Hovering a bed shows the range of the tower it has or would get. A tower turns its turret to the
-- nearest monster in range, plays its shot and fires a projectile at it; the hit lands, with a
-- spark or a puff of smoke, when the projectile does.

local Art = require 'Assets/LuaScripts/Game/Art.lua'
local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'
local Layout = require 'Assets/LuaScripts/Game/Layout.lua'
local Monsters = require 'Assets/LuaScripts/Game/Monsters.lua'
local Sprites = require 'Assets/LuaScripts/Game/Sprites.lua'
local Tables = require 'Assets/LuaScripts/Game/Tables.lua'
local Timer = require 'Assets/LuaScripts/Game/Timer.lua'

local Towers = {}

local kBedTemplate = 'Assets/AssetBundle/Prefabs/TowerBedPrefab.template'
local kTowerTemplates = {
    [1] = 'Assets/AssetBundle/Prefabs/ArrowTowerPrefab.template',
    [2] = 'Assets/AssetBundle/Prefabs/CannonTowerPrefab.template',
}
local kKindsInTurn = 2        -- bed 1 takes kind 1, bed 2 kind 2, bed 3 kind 1 …
local kUnitsPerRange = 100    -- TowerConfig ranges are in map cells of 100 units
local kShotInterval = 0.5     -- seconds between two shots of a tower
-- Per kind: projectile speed in map units per second and size.
local kShots = { [1] = { speed = 1600, size = { 36, 12 } }, [2] = { speed = 1000, size = { 22, 22 } } }
local kHitSeconds = 0.3

local layers   -- beds, towers, shots, rings
local beds = {}
local wallet   -- answers Spend(cost) -> bool

local function kindOf(index)
    return (index - 1) % kKindsInTurn + 1
end

-- Degrees counter-clockwise from +x, the way turrets and projectiles point at rest.
local function angleTo(fromX, fromY, toX, toY)
    return math.deg(math.atan(toY - fromY, toX - fromX))
end

-- A spark (arrow) or a puff (cannon) where a projectile lands, growing and fading.
local function hitEffect(kind, x, y)
    local object, image = Sprites.New(layers.shots, 'Hit', x, y, 48, 48)
    Art.PaintRole(image, 'hit_' .. kind)
    object.transform.localScale = lk.Vector3.new(0.5, 0.5, 1)
    lk.Tween.LocalScale(object.transform, lk.Vector3.new(1.3, 1.3, 1), kHitSeconds)
    lk.Tween.Fade(image, 0, kHitSeconds):OnComplete(function() LuaMgr.DestoryInstance(object) end)
end

-- A projectile from the tower to where the target stands now; the hit lands on arrival, if the
-- target is still there.
local function fire(tower, target)
    local p = Monsters.MapPosition(target)
    local angle = angleTo(tower.x, tower.y, p.x, p.y)
    -- The tower stands upright on the screen; its turret turns in the map's frame.
    tower.turret.transform.localEulerAngles = lk.Vector3.new(0, 0, angle - Layout.uprightAngle)
    local gun = tower.turret:GetComponent('SkeletonUIGraphic')
    if gun then
        gun.state:SetAnimation(0, 'shoot', false)
        gun.state:AddAnimation(0, 'idle', true, 0)
    end
    local shot = kShots[tower.kind] or kShots[1]
    local object, image = Sprites.New(layers.shots, 'Shot', tower.x, tower.y, shot.size[1], shot.size[2])
    object.transform.localEulerAngles = lk.Vector3.new(0, 0, angle)
    Art.PaintRole(image, 'shot_' .. tower.kind)
    local distance = math.sqrt((p.x - tower.x) ^ 2 + (p.y - tower.y) ^ 2)
    lk.Tween.Position(object.transform, target.object.transform.position, distance / shot.speed)
        :OnComplete(function()
            LuaMgr.DestoryInstance(object)
            hitEffect(tower.kind, p.x, p.y)
            Monsters.Hit(target, tower.damage)
        end)
end

local function shoot(tower)
    local target = Monsters.Nearest(tower.x, tower.y, tower.range)
    if target then
        fire(tower, target)
    end
end

local function refuse(key, args)
    GameEvents.Raise(GameEvents.Refused, { key, args or {} })
end

local function build(index)
    local bed = beds[index]
    if bed.tower then
        print(string.format('tower bed %d already has a tower', index))
        return
    end
    if bed.locked then
        print(string.format('tower bed %d is locked', index))
        refuse('msg_locked')
        return
    end
    local kind = Tables.Record('TowerConfig', kindOf(index))
    if not wallet.Spend(kind.Cost) then
        print(string.format('not enough SP for a %s (%d)', kind.Name, kind.Cost))
        refuse('msg_no_sp', { kind.Cost })
        return
    end
    local object = LuaMgr.Instantiate(kTowerTemplates[kindOf(index)])
    object.name = 'Tower' .. index
    object:SetParent(layers.towers, false)
    object.transform.anchoredPosition = lk.Vector2.new(bed.x, bed.y)
    Layout.Upright(object)
    local turret = object:FindChild('Turret')
    local tower = { x = bed.x, y = bed.y, kind = kindOf(index), range = kind.Range * kUnitsPerRange,
                    damage = kind.Damage, turret = turret }
    bed.tower = tower
    lk.Tween.PunchScale(object.transform, lk.Vector3.new(0.3, 0.3, 0), 0.3, 5, 1)
    print(string.format('tower placed: %s on bed %d at (%g, %g)', kind.Name, index, bed.x, bed.y))
    GameEvents.Raise(GameEvents.TowerPlaced, { index, kind.Name, kind.Cost })
    Timer.Every(kShotInterval, function() shoot(tower) end)
end

-- A ring around the bed, as wide as the range of its tower (or the one it would get).
local function ring(index)
    local bed = beds[index]
    if bed.ring == nil then
        local range = Tables.Record('TowerConfig', kindOf(index)).Range * kUnitsPerRange
        local holder, image = Sprites.New(layers.rings, 'Range' .. index, bed.x, bed.y,
            2 * range, 2 * range)
        Art.PaintRole(image, 'ring')
        bed.ring = holder
    end
    return bed.ring
end

local function hover(index, over)
    if over then
        ring(index):SetActive(true)
    elseif beds[index].ring then
        beds[index].ring:SetActive(false)
    end
end

-- Places a bed button for each tower bed of the level. `theWallet.Spend(cost)` pays for towers.
-- `theLayers` holds the map's layers for beds, towers, shots and rings.
function Towers.Start(theLayers, level, theWallet)
    layers = theLayers
    wallet = theWallet
    beds = {}
    for i, bed in ipairs(level.beds) do
        local object = LuaMgr.Instantiate(kBedTemplate)
        object.name = 'TowerBed' .. i
        object:SetParent(layers.beds, false)
        local rect = object.transform
        rect.anchoredPosition = lk.Vector2.new(bed.x, bed.y)
        if bed.width > 0 and bed.height > 0 then
            rect.sizeDelta = lk.Vector2.new(bed.width, bed.height)
        end
        Layout.Upright(object)
        Art.Paint(object:GetComponent('Image'), bed.picture,
            bed.locked and { 0.35, 0.3, 0.3, 1 } or { 0.55, 0.45, 0.3, 1 })
        beds[i] = { object = object, x = bed.x, y = bed.y, locked = bed.locked }
        local at = object.transform.position
        print(string.format('tower bed %d at (%g, %g)%s, world (%.1f, %.1f)', i, bed.x, bed.y,
            bed.locked and ' locked' or '', at.x, at.y))
        object:GetComponent('Button').onClick:AddListener(function() build(i) end)
        local trigger = lk.EventTrigger.Get(object)
        trigger:AddListener(lk.EventTriggerType.PointerEnter, function() hover(i, true) end)
        trigger:AddListener(lk.EventTriggerType.PointerExit, function() hover(i, false) end)
    end
end

-- The bed objects, in the level's order (the tutorial points at the first free one).
function Towers.Bed(index)
    return beds[index]
end

-- Builds on bed `index` as a click would.
Towers.Build = build

return Towers
