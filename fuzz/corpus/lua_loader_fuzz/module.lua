local M = {}
function M.step(n) return n + 1 end
return M
