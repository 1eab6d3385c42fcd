// JSON for scripts: lk.Json.Decode(text) turns a JSON text (a level file, a table file) into Lua
// values.
//
//     local level = lk.Json.Decode(LuaMgr.LoadAsset('txt', path).text)
//     print(level.mLevelId, #level.mMonster)
//
// Objects become tables keyed by member name, arrays sequence tables counted from 1, integers
// Lua integers, other numbers floats. JSON null becomes nil: an object member that is null is
// simply absent, and a null array element leaves a hole. Malformed text raises a Lua error with
// the parser's message (and its byte position), so a script can pcall it.

#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaError.h"
#include "script/bridge/LuaJson.h"
#include "script/wrap/ScriptApi.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace lumenkite {

namespace {

int decode(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length); // lua-error-safe: before any C++ object
    return lua::protect(L, [&] {
        try {
            lua::pushJson(L, nlohmann::json::parse(text, text + length));
        } catch (const std::exception& e) { // a parse error, or nesting too deep
            throw std::invalid_argument(std::string("lk.Json.Decode: ") + e.what());
        }
        return 1;
    });
}

} // namespace

void bindJson(lua_State* L) {
    lua::TableBinder(L, "lk.Json").raw("Decode", &decode);
}

} // namespace lumenkite
