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
#include "script/wrap/ScriptApi.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace lumenkite {

namespace {

// Deeper documents are refused rather than risking the C stack in the recursion below.
constexpr int kMaxDepth = 200;

void pushJson(lua_State* L, const nlohmann::json& value, int depth) {
    if (depth > kMaxDepth) {
        throw std::invalid_argument("lk.Json.Decode: nested deeper than " +
                                    std::to_string(kMaxDepth) + " levels");
    }
    luaL_checkstack(L, 3, "lk.Json.Decode");
    switch (value.type()) {
    case nlohmann::json::value_t::object:
        lua_createtable(L, 0, static_cast<int>(value.size()));
        for (const auto& [key, member] : value.items()) {
            if (member.is_null()) {
                continue;
            }
            pushJson(L, member, depth + 1);
            lua_setfield(L, -2, key.c_str());
        }
        return;
    case nlohmann::json::value_t::array: {
        lua_createtable(L, static_cast<int>(value.size()), 0);
        lua_Integer index = 1;
        for (const nlohmann::json& element : value) {
            if (!element.is_null()) {
                pushJson(L, element, depth + 1);
                lua_rawseti(L, -2, index);
            }
            ++index;
        }
        return;
    }
    case nlohmann::json::value_t::string:
        lua_pushlstring(L, value.get_ref<const std::string&>().data(),
                        value.get_ref<const std::string&>().size());
        return;
    case nlohmann::json::value_t::boolean:
        lua_pushboolean(L, value.get<bool>() ? 1 : 0);
        return;
    case nlohmann::json::value_t::number_integer:
        lua_pushinteger(L, static_cast<lua_Integer>(value.get<std::int64_t>()));
        return;
    case nlohmann::json::value_t::number_unsigned: {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(LUA_MAXINTEGER)) {
            lua_pushinteger(L, static_cast<lua_Integer>(n));
        } else {
            lua_pushnumber(L, static_cast<lua_Number>(n));
        }
        return;
    }
    case nlohmann::json::value_t::number_float:
        lua_pushnumber(L, value.get<double>());
        return;
    default:
        lua_pushnil(L);
        return;
    }
}

int decode(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    return lua::protect(L, [&] {
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(text, text + length);
        } catch (const nlohmann::json::parse_error& e) {
            throw std::invalid_argument(std::string("lk.Json.Decode: ") + e.what());
        }
        pushJson(L, document, 0);
        return 1;
    });
}

} // namespace

void bindJson(lua_State* L) {
    lua::TableBinder(L, "lk.Json").raw("Decode", &decode);
}

} // namespace lumenkite
