#pragma once
// JSON values to and from Lua.
//
// Into Lua: objects become tables keyed by member name, arrays sequence tables counted from 1,
// integers Lua integers, other numbers floats; null becomes nil (an object member that is null
// is absent, a null array element leaves a hole).
//
// Out of Lua: nil is null; booleans, integers, finite floats and strings are themselves; a table
// whose keys are exactly 1..n is an array, a table keyed by strings only an object, and an empty
// table an empty object. Anything else is refused with std::invalid_argument naming where it
// sits ("'where[2].name' is a function"): functions, engine objects, NaN or infinite numbers,
// tables that are neither kind, tables nested deeper than kMaxJsonDepth (as one that contains
// itself is).

#include <lua.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace lumenkite::lua {

// Deeper values are refused rather than risking the C stack in the recursions.
constexpr int kMaxJsonDepth = 200;

// Pushes `value` onto `L`; throws std::invalid_argument for a document nested too deep.
void pushJson(lua_State* L, const nlohmann::json& value);

// The value at `index` of `L` as JSON; `where` names it in messages.
nlohmann::json toJson(lua_State* L, int index, const std::string& where);

} // namespace lumenkite::lua
