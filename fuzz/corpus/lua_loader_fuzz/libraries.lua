local co = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end)
local x = co() + co()
return os.time() + os.clock() + #os.date() + x + (io and 1 or 0)