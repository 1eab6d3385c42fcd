-- Timers on game time: the tween library's delayed calls advance with game time, so they stop
-- while the game is paused (time scale 0) and all go when the tweens are killed for a restart.

local Timer = {}

-- Calls fn once after `seconds` of game time.
function Timer.After(seconds, fn)
    return lk.Tween.DelayedCall(seconds, fn, false)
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
