/*
 * Translates event-bus values, argument arrays and handlers between C++ and Lua. Values without a
 * direct counterpart cross as a LuaRef, which push unwraps again. A subscribed script function
 * becomes a callback that pushes the published arguments through pushParams and lets script errors
 * reach the publisher.
 */
#include "script/bridge/LuaMsgValue.h"

namespace lumenkite::lua {

void LuaValue<MsgValue>::push(lua_State* L, const MsgValue& v) {
    switch (v.kind()) {
    case MsgValue::Kind::None:
        lua_pushnil(L);
        return;
    case MsgValue::Kind::Bool:
        lua_pushboolean(L, v.asBool() ? 1 : 0);
        return;
    case MsgValue::Kind::Integer:
    case MsgValue::Kind::Enum:
        lua_pushinteger(L, static_cast<lua_Integer>(v.asInteger()));
        return;
    case MsgValue::Kind::Number:
        lua_pushnumber(L, v.asNumber());
        return;
    case MsgValue::Kind::String:
        LuaValue<std::string>::push(L, v.asString());
        return;
    case MsgValue::Kind::Object:
        pushObject(L, v.asObject());
        return;
    case MsgValue::Kind::Other:
        // Undoes the wrapping done by get, so a table sent by one script arrives as that same
        // table.
        if (const LuaRef* ref = v.other<LuaRef>()) {
            ref->push(L);
        } else if (const auto* asset = v.other<std::shared_ptr<lk::Asset>>()) {
            // Assets need their shared pointer here, as pushObject throws when given one.
            pushAsset(L, *asset);
        } else {
            lua_pushnil(L); // a C++ value scripts cannot use
        }
        return;
    }
    lua_pushnil(L);
}

MsgValue LuaValue<MsgValue>::get(lua_State* L, int i) {
    switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return {};
    case LUA_TBOOLEAN:
        return MsgValue(lua_toboolean(L, i) != 0);
    case LUA_TNUMBER:
        if (lua_isinteger(L, i)) {
            return MsgValue(static_cast<std::int64_t>(lua_tointeger(L, i)));
        }
        return MsgValue(static_cast<double>(lua_tonumber(L, i)));
    case LUA_TSTRING:
        return MsgValue(LuaValue<std::string>::get(L, i));
    case LUA_TUSERDATA:
        // Null for a userdata that is not one of the bridge's boxes; that falls through to the
        // LuaRef below.
        if (Box* box = boxAt(L, i)) {
            if (auto* asset = dynamic_cast<AssetBox*>(box)) {
                return MsgValue::Of(asset->asset());
            }
            // A box with a value of its own is not an engine object, so it is carried whole as a
            // LuaRef.
            if (box->value() == nullptr) {
                return MsgValue(box->object()); // none once destroyed
            }
        }
        return MsgValue::Of(LuaRef(L, i));
    default:
        return MsgValue::Of(LuaRef(L, i));
    }
}

// A handler can tell "no array" (nil) from an array without elements.
void pushParams(lua_State* L, const MsgParams* params) {
    if (params == nullptr) {
        lua_pushnil(L);
    } else {
        LuaValue<std::vector<MsgValue>>::push(L, *params);
    }
}

MsgCallback LuaValue<MsgCallback>::get(lua_State* L, int i) {
    LuaFunction f = LuaValue<LuaFunction>::get(L, i);
    if (!f) {
        return {};
    }
    // The environment is part of the identity, so functions of two Lua states never compare equal.
    const void* identity = f.identity();
    const void* environment = f.environment();
    // A failing handler ends the publication: the error goes on to the publisher.
    return MsgCallback::WithIdentity(environment, identity, [f](const MsgParams* params) {
        // Capturing the bare pointer is enough because callWith runs the lambda before it returns.
        // Once the environment is closed the call does nothing and throws nothing, so the
        // publication goes on.
        f.callWith<Failure::Throw>([params](lua_State* state) {
            pushParams(state, params);
            return 1;
        });
    });
}

} // namespace lumenkite::lua
