/*
 * Converts JSON documents to Lua values and back with one recursion for each direction. Going in,
 * a container's table stays on the Lua stack while its members are pushed above it and stored.
 * Coming out, valueToJson handles scalars and hands tables to tableToJson, which calls it again
 * for each element. Both directions count depth from 0 at the outermost value, and coming out they
 * also extend a path text for error messages.
 */
#include "script/bridge/LuaJson.h"

#include <cmath>
#include <stdexcept>

namespace lumenkite::lua {

namespace {

using nlohmann::json;

// Leaves exactly one new value on the stack when it returns. A value at depth 200 still passes and
// one at 201 throws, so 200 nested containers around a scalar are accepted. After a throw the
// tables begun so far are still on the stack.
void pushJsonAt(lua_State* L, const json& value, int depth) {
    if (depth > kMaxJsonDepth) {
        throw std::invalid_argument("nested deeper than " + std::to_string(kMaxJsonDepth) +
                                    " levels");
    }
    // Each level keeps its table on the stack while the next one runs, so room has to be requested
    // per level.
    if (!lua_checkstack(L, 3)) {
        throw std::runtime_error("no room on the Lua stack for a JSON value");
    }
    switch (value.type()) {
    case json::value_t::object:
        lua_createtable(L, 0, static_cast<int>(value.size()));
        for (const auto& [key, member] : value.items()) {
            if (member.is_null()) {
                continue;
            }
            pushJsonAt(L, member, depth + 1);
            lua_setfield(L, -2, key.c_str());
        }
        return;
    case json::value_t::array: {
        lua_createtable(L, static_cast<int>(value.size()), 0);
        lua_Integer index = 1;
        for (const json& element : value) {
            if (!element.is_null()) {
                pushJsonAt(L, element, depth + 1);
                lua_rawseti(L, -2, index);
            }
            // Counts null elements too, so later ones keep their position: [7, null, 9] sets t[1]
            // and t[3].
            ++index;
        }
        return;
    }
    case json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        lua_pushlstring(L, text.data(), text.size());
        return;
    }
    case json::value_t::boolean:
        lua_pushboolean(L, value.get<bool>() ? 1 : 0);
        return;
    case json::value_t::number_integer:
        lua_pushinteger(L, static_cast<lua_Integer>(value.get<std::int64_t>()));
        return;
    case json::value_t::number_unsigned: {
        const auto n = value.get<std::uint64_t>();
        // Casting a larger value would wrap to a negative integer, so 2^63 becomes the float
        // 9223372036854775808.0, at the price of precision.
        if (n <= static_cast<std::uint64_t>(LUA_MAXINTEGER)) {
            lua_pushinteger(L, static_cast<lua_Integer>(n));
        } else {
            lua_pushnumber(L, static_cast<lua_Number>(n));
        }
        return;
    }
    case json::value_t::number_float:
        lua_pushnumber(L, value.get<double>());
        return;
    default:
        lua_pushnil(L);
        return;
    }
}

json tableToJson(lua_State* L, int table, const std::string& where, int depth);

// Reads without changing the stack on success. The Lua subtype decides the kind of number: 3 gives
// a JSON integer, 3.0 a float.
json valueToJson(lua_State* L, int index, const std::string& where, int depth) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return nullptr;
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER: {
        if (lua_isinteger(L, index)) {
            return static_cast<std::int64_t>(lua_tointeger(L, index));
        }
        double n = lua_tonumber(L, index);
        if (!std::isfinite(n)) {
            throw std::invalid_argument("'" + where + "' is not a finite number");
        }
        return n;
    }
    case LUA_TSTRING: {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        return std::string(text, size);
    }
    case LUA_TTABLE:
        // The index may be relative (the recursion passes -1), and tableToJson pushes keys and
        // values, which would shift what it refers to.
        return tableToJson(L, lua_absindex(L, index), where, depth);
    default:
        throw std::invalid_argument("'" + where + "' is a " + std::string(luaL_typename(L, index)));
    }
}

// Walks the table twice: first to classify its keys, then to convert the values. Access is raw
// throughout, so no metamethod runs. `table` must be an absolute index.
json tableToJson(lua_State* L, int table, const std::string& where, int depth) {
    if (depth >= kMaxJsonDepth) {
        throw std::invalid_argument("'" + where + "' is nested deeper than " +
                                    std::to_string(kMaxJsonDepth) +
                                    " levels (does a table contain itself?)");
    }
    if (!lua_checkstack(L, 3)) {
        throw std::runtime_error("no room on the Lua stack for a JSON value");
    }
    // With holes this is just some border of the table, so it proves nothing until the keys have
    // been counted.
    const auto length = static_cast<lua_Integer>(lua_rawlen(L, table));
    // A sequence: the keys are exactly 1..length.
    lua_Integer keys = 0;
    bool sequence = true;
    bool named = true;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        ++keys;
        int isInteger = 0;
        // The type test comes first because lua_tointegerx would also accept the string "1" as a
        // number.
        lua_Integer k = lua_type(L, -2) == LUA_TNUMBER ? lua_tointegerx(L, -2, &isInteger) : 0;
        sequence = sequence && isInteger && k >= 1 && k <= length;
        named = named && lua_type(L, -2) == LUA_TSTRING;
        // Drops the value but keeps the key, which lua_next needs to find the next entry.
        lua_pop(L, 1);
    }
    if (keys == 0) {
        return json::object();
    }
    // Keys are distinct, so `length` integer keys all within 1..length must be exactly 1..length.
    // {1, 2, x = 3} has length 2 but 3 keys, fails here and, with its mixed keys, is refused
    // below.
    if (sequence && keys == length) {
        json out = json::array();
        for (lua_Integer k = 1; k <= length; ++k) {
            lua_rawgeti(L, table, k);
            out.push_back(valueToJson(L, -1, where + "[" + std::to_string(k) + "]", depth + 1));
            lua_pop(L, 1);
        }
        return out;
    }
    if (!named) {
        throw std::invalid_argument("'" + where +
                                    "' is neither a sequence (keys 1..n: an array) nor keyed by "
                                    "strings only (an object)");
    }
    json out = json::object();
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        std::size_t size = 0;
        // The bytes belong to Lua, so they are copied into `name` before the value is converted
        // and popped.
        const char* key = lua_tolstring(L, -2, &size); // a string key: no conversion in place
        std::string name(key, size);
        out[name] = valueToJson(L, -1, where + "." + name, depth + 1);
        lua_pop(L, 1);
    }
    return out;
}

} // namespace

void pushJson(lua_State* L, const json& value) {
    pushJsonAt(L, value, 0);
}

json toJson(lua_State* L, int index, const std::string& where) {
    // Made absolute here, so the index stays valid whatever the conversion pushes.
    return valueToJson(L, lua_absindex(L, index), where, 0);
}

} // namespace lumenkite::lua
