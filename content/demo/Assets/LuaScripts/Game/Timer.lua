-- Timers on game time. The host's tweens advance with game time and call back when done, so a
-- tween of a hidden object's x is a timer: the callback comes after exactly `seconds`.

local Timer = {}

local kLinear = 1

-- Calls fn once after `seconds` of game time.
function Timer.After(seconds, fn)
    local clock = lk.SceneObject.new('Timer')
    LuaMgr.TweenPositionX(clock.transform, 1, seconds, kLinear, function()
        lk.Object.Destroy(clock)
        fn()
    end)
end

-- Calls fn every `seconds` until it returns false.
function Timer.Every(seconds, fn)
    local function tick()
        if fn() ~= false then
            Timer.After(seconds, tick)
        end
    end
    Timer.After(seconds, tick)
end

return Timer
