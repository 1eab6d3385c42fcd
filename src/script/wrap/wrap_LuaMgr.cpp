// LuaMgr as scripts see it: the static functions, and the host's instance members through
// LuaMgr.Instance().

#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/Dropdown.h"
#include "resources/ResMgr.h"
#include "script/LuaMgr.h"
#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaJson.h"
#include "script/bridge/LuaMsgValue.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

namespace {

// Binds LuaMgr for scripts, mostly by handing its member functions to the binder, which converts
// arguments and results. IsNull and TrackEvent are raw instead: they read the Lua stack
// themselves, because their arguments may be of several types. TrackEvent copies a Lua table into
// typed event properties and passes them to LuaMgr::TrackEvent once the whole table has been
// accepted. Errors on the way are thrown as C++ exceptions inside lua::protect.
int isNull(lua_State* L) {
    lua_pushboolean(L, lua::isNullAt(L, 1) ? 1 : 0);
    return 1;
}

// LuaMgr.TrackEvent(key, properties): the properties table's string keys with boolean, number
// (integers kept apart from fractions), string or table values (sent as JSON objects or arrays,
// LuaJson.h); nil for none.
int trackEvent(lua_State* L) {
    return lua::protect(L, [L] {
        std::string key;
        try {
            // The key is read in its own try block so that a bad argument is reported under the
            // script's name for the function.
            key = lua::getArgument<std::string>(L, 1);
        } catch (const lua::ArgumentError& e) {
            throw std::invalid_argument(std::string("LuaMgr.TrackEvent: ") + e.what());
        }
        sdk::EventProperties properties;
        // A missing or nil table leaves the properties empty, and the event is still passed on.
        if (!lua_isnoneornil(L, 2)) {
            if (!lua_istable(L, 2)) {
                throw std::invalid_argument(
                    "LuaMgr.TrackEvent: bad argument #2: table expected, got " +
                    lua::typeNameAt(L, 2));
            }
            // lua_next takes the previous key off the stack and pushes the next key and value, so
            // nil starts the walk. At the end it pushes nothing, which leaves the stack balanced.
            lua_pushnil(L);
            while (lua_next(L, 2) != 0) {
                // Tested before lua_tostring, which would turn a number key into a string in place
                // and confuse the next lua_next. A list such as {5} stops here, at its key 1.
                if (lua_type(L, -2) != LUA_TSTRING) {
                    throw std::invalid_argument("LuaMgr.TrackEvent: property names are strings");
                }
                std::string name = lua_tostring(L, -2);
                int isInteger = 0;
                // The conversion also succeeds for a string like "12" and a float like 3.0, so
                // isInteger counts only in the number case below. There 3.0 goes out as the
                // integer 3 and 2.5 as a double, while "12" stays a string.
                lua_Integer n = lua_tointegerx(L, -1, &isInteger);
                switch (lua_type(L, -1)) {
                case LUA_TBOOLEAN:
                    properties.emplace(name, lua_toboolean(L, -1) != 0);
                    break;
                case LUA_TNUMBER:
                    if (isInteger) {
                        properties.emplace(name, static_cast<std::int64_t>(n));
                    } else {
                        properties.emplace(name, static_cast<double>(lua_tonumber(L, -1)));
                    }
                    break;
                case LUA_TSTRING:
                    properties.emplace(name, std::string(lua_tostring(L, -1)));
                    break;
                case LUA_TTABLE:
                    try {
                        properties.emplace(name, sdk::StructuredValue{lua::toJson(L, -1, name)});
                    } catch (const std::invalid_argument& e) {
                        throw std::invalid_argument(std::string("LuaMgr.TrackEvent: property ") +
                                                    e.what());
                    }
                    break;
                default:
                    throw std::invalid_argument("LuaMgr.TrackEvent: property '" + name + "' is a " +
                                                lua::typeNameAt(L, -1) +
                                                "; use booleans, numbers, strings or tables");
                }
                // Drops the value but keeps the key, which lua_next needs for its next step.
                lua_pop(L, 1);
            }
        }
        // Reached only when all properties converted; one bad value means that no event is passed
        // on.
        LuaMgr::TrackEvent(key, properties);
        return 0;
    });
}

} // namespace

// Instance and the other function entries are called on the class table itself. IsInited and
// GetTableRecordByKey are bound as a getter and a method, so they need the object that Instance
// returns.
void bindLuaMgr(lua_State* L) {
    lua::ClassBinder<LuaMgr>(L, "LuaMgr")
        .function("Instance", [] { return LuaMgr::Instance(); })
        .function("Instantiate", &LuaMgr::Instantiate)
        .function("InstantiateAsyn", &LuaMgr::InstantiateAsyn)
        .function("LoadAsset", &LuaMgr::LoadAsset)
        .function("LoadAssetAsyn", &LuaMgr::LoadAssetAsyn)
        .function("DestoryInstance", &LuaMgr::DestoryInstance)
        .function("MsgRegist", &LuaMgr::MsgRegist)
        .function("MsgUnRegist", &LuaMgr::MsgUnRegist)
        .function("MsgNotify", &LuaMgr::MsgNotify)
        .raw("IsNull", &isNull)
        .function("IsEditor", &LuaMgr::IsEditor)
        .function("TweenPositionX", &LuaMgr::TweenPositionX)
        .function("TweenPosition", &LuaMgr::TweenPosition)
        .function("SetTimeScale", &LuaMgr::SetTimeScale)
        .function("GetCurrentLanguage", &LuaMgr::GetCurrentLanguage)
        .function("ResetAnimation", &LuaMgr::ResetAnimation)
        .function("GetComponentsInChildren", &LuaMgr::GetComponentsInChildren)
        .function("ExecuteFunction", &LuaMgr::ExecuteFunction)
        .function("DropdownValueChanged", &LuaMgr::DropdownValueChanged)
        // The asset paths below a folder that the resource back-end can load (the level menu's
        // level files); none from a back-end that cannot list.
        .function("ListAssets",
                  [](const std::string& folder) { return ResMgr::Instance()->ListAssets(folder); })
        .raw("TrackEvent", &trackEvent)
        .getter("IsInited", &LuaMgr::IsInited)
        .method("GetTableRecordByKey", &LuaMgr::GetTableRecordByKey);
}

} // namespace lumenkite
