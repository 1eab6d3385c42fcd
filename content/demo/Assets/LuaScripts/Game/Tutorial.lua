-- A short tutorial for the first tower: the screen darkens except for the first free tower bed
-- (the scene's OutMask, its hole on the bed; touches there go through to the bed), a ring lies
-- round the hole, a hand points at it and a line says what to do. It ends when a tower is built
-- (or the game is over), and is shown once a run.

local GameEvents = require 'Assets/LuaScripts/Game/GameEvents.lua'

local Tutorial = {}

local shownOnce = false
local mask

local function finish()
    if mask then
        mask:GetComponent('OutMask'):SetTarget(nil)
        mask:SetActive(false)
        mask = nil
    end
end

-- Shows the tutorial on `bed` (a scene object) when the run's first level starts.
function Tutorial.Start(maskObject, bed)
    finish()
    if shownOnce or maskObject == nil or bed == nil then
        return
    end
    shownOnce = true
    mask = maskObject
    mask:SetActive(true)
    local outMask = mask:GetComponent('OutMask')
    outMask.CanPierce = true
    outMask:SetTarget(bed.uiRect)
    local hint = mask:FindChild('Hint'):GetComponent('LanguageComponent')
    hint:SetLanguageKey('tut_build', {})
    local at = bed.transform.position
    local ring = mask:FindChild('Ring')
    ring.transform.position = at
    lk.Tween.PunchScale(ring.transform, lk.Vector3.new(0.12, 0.12, 0), 1.2, 2, 1):SetLoops(-1)
    local hand = mask:FindChild('Hand')
    hand.transform.position = lk.Vector3.new(at.x + 40, at.y - 60, 0)
    lk.Tween.PunchPosition(hand.transform, lk.Vector3.new(-12, 12, 0), 1.0, 2, 1):SetLoops(-1)
    print('tutorial: tap tower bed ' .. bed.name)
    GameEvents.On(GameEvents.TowerPlaced, finish)
    GameEvents.On(GameEvents.GameOver, finish)
end

-- The tutorial is gone (a level is left).
function Tutorial.Stop()
    finish()
end

return Tutorial
