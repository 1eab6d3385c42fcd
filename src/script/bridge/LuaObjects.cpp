#include "script/bridge/LuaObjects.h"

#include "engine/reflect/TypeOf.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace lumenkite::lua {

namespace {

// Marks our metatables, so a userdata made by someone else is never taken for a box.
const char kBoxMarker = 0;
constexpr const char* kObjectCache = "lumenkite.objects";

std::unordered_map<const lk::RecordDesc*, const BoundClass*>& engineClasses() {
    static std::unordered_map<const lk::RecordDesc*, const BoundClass*> classes;
    return classes;
}

int gcBox(lua_State* L) {
    if (Box* box = boxAt(L, 1)) {
        box->~Box();
    }
    return 0;
}

// Pushes the value of `key` (at `keyIndex`) in the table field `field` of the metatable at
// `mt`; nil when absent.
void rawField(lua_State* L, int mt, const char* field, int keyIndex) {
    lua_getfield(L, mt, field);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, keyIndex);
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
}

std::string keyText(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : typeNameAt(L, index);
}

// Looks the key at index 2 up in the member tables `first` and then `second` (may be null) of
// the userdata's class and its bases, nearest class first. Pushes the value found and answers
// 1 or 2 (which table held it), or pushes nothing and answers 0.
int findMember(lua_State* L, const char* first, const char* second) {
    lua_getmetatable(L, 1);
    while (true) {
        int mt = lua_gettop(L);
        int which = 0;
        for (const char* table : {first, second}) {
            ++which;
            if (table == nullptr) {
                continue;
            }
            rawField(L, mt, table, 2);
            if (!lua_isnil(L, -1)) {
                lua_remove(L, mt);
                return which;
            }
            lua_pop(L, 1);
        }
        lua_getfield(L, mt, "__base");
        lua_remove(L, mt);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return 0;
        }
    }
}

int noMember(lua_State* L, const char* what) {
    return protect(L, [L, what]() -> int {
        Box* box = boxAt(L, 1);
        throw std::invalid_argument((box ? box->cls().luaName : std::string("object")) +
                                    " has no " + what + " '" + keyText(L, 2) + "'");
    });
}

int indexBox(lua_State* L) {
    switch (findMember(L, "__methods", "__getters")) {
    case 1:
        return 1;
    case 2: // a getter: call it with the object
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1); // lua-error-safe: no C++ object lives in this frame
        return 1;
    default:
        return noMember(L, "member");
    }
}

int newIndexBox(lua_State* L) {
    if (findMember(L, "__setters", nullptr) == 0) {
        return noMember(L, "settable member");
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0); // lua-error-safe: no C++ object lives in this frame
    return 0;
}

int eqBox(lua_State* L) {
    Box* a = boxAt(L, 1);
    Box* b = boxAt(L, 2);
    bool same = a && b && a->object() != nullptr && a->object() == b->object();
    lua_pushboolean(L, same ? 1 : 0);
    return 1;
}

int toStringBox(lua_State* L) {
    return protect(L, [L] {
        Box* box = boxAt(L, 1);
        if (box == nullptr) {
            lua_pushstring(L, "?");
            return 1;
        }
        std::string text = box->cls().luaName;
        if (box->value() != nullptr) {
            // Value types give their own __tostring; this is the fallback.
        } else if (lk::Object* object = box->object()) {
            text += ": " + object->name();
        } else {
            text += " (destroyed)";
        }
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

// Pushes the table the object cache keeps userdata in (weak values: a userdata nothing else
// holds may go, and is made again when the object is next pushed).
void pushObjectCache(lua_State* L) {
    if (luaL_getsubtable(L, LUA_REGISTRYINDEX, kObjectCache) == 0) {
        lua_createtable(L, 0, 1);
        lua_pushstring(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
}

const BoundClass& mostDerivedBound(const lk::Object& object) {
    if (const BoundClass* bound = boundClassOf(object.classDesc())) {
        return *bound;
    }
    return classOf<lk::Object>();
}

} // namespace

void registerEngineClass(const lk::RecordDesc& desc, const BoundClass& bound) {
    engineClasses()[&desc] = &bound;
}

const BoundClass* boundClassOf(const lk::RecordDesc& desc) {
    auto& classes = engineClasses();
    for (const lk::RecordDesc* c = &desc; c != nullptr; c = c->base) {
        auto it = classes.find(c);
        if (it != classes.end()) {
            return it->second;
        }
    }
    return nullptr;
}

Box* boxAt(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) {
        return nullptr;
    }
    lua_pushliteral(L, "__box");
    lua_rawget(L, -2); // raw: a script may give a metatable a metatable of its own
    bool ours = lua_touserdata(L, -1) == &kBoxMarker;
    lua_pop(L, 2);
    return ours ? static_cast<Box*>(lua_touserdata(L, index)) : nullptr;
}

void setClassMetatable(lua_State* L, const BoundClass& cls) {
    pushClassMetatable(L, cls);
    lua_setmetatable(L, -2);
}

void pushClassMetatable(lua_State* L, const BoundClass& cls) {
    std::string name = cls.luaName.empty() ? std::string("lk.Object") : cls.luaName;
    if (luaL_newmetatable(L, name.c_str())) {
        lua_pushlightuserdata(L, const_cast<char*>(&kBoxMarker));
        lua_setfield(L, -2, "__box");
        lua_pushcfunction(L, gcBox);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, indexBox);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, newIndexBox);
        lua_setfield(L, -2, "__newindex");
        lua_pushcfunction(L, eqBox);
        lua_setfield(L, -2, "__eq");
        lua_pushcfunction(L, toStringBox);
        lua_setfield(L, -2, "__tostring");
        for (const char* table : {"__methods", "__getters", "__setters"}) {
            lua_newtable(L);
            lua_setfield(L, -2, table);
        }
        if (cls.base != nullptr) {
            pushClassMetatable(L, *cls.base);
            lua_setfield(L, -2, "__base");
        }
    }
}

void pushObject(lua_State* L, lk::Object* object) {
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    if (auto* asset = dynamic_cast<lk::Asset*>(object)) {
        // Assets are shared: without the owner's pointer this one cannot be held safely.
        (void)asset;
        throw std::logic_error("an asset must be pushed as a shared pointer");
    }
    pushObjectCache(L);
    lua_Integer key = static_cast<lua_Integer>(object->id());
    if (lua_rawgeti(L, -1, key) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    newBox<ObjectBox>(L, mostDerivedBound(*object), object->id());
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, key);
    lua_remove(L, -2);
}

void pushAsset(lua_State* L, std::shared_ptr<lk::Asset> asset) {
    if (!asset) {
        lua_pushnil(L);
        return;
    }
    pushObjectCache(L);
    lua_pushlightuserdata(L, asset.get());
    if (lua_rawget(L, -2) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    const BoundClass& cls = mostDerivedBound(*asset);
    void* key = asset.get();
    newBox<AssetBox>(L, cls, std::move(asset));
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

namespace {

Box* boxOrThrow(lua_State* L, int index, const lk::RecordDesc& wanted) {
    Box* box = boxAt(L, index);
    if (box == nullptr) {
        throw ArgumentError(index,
                            std::string(wanted.name) + " expected, got " + typeNameAt(L, index));
    }
    return box;
}

void checkClass(lua_State* L, int index, const lk::Object& object, const lk::RecordDesc& wanted) {
    if (!object.classDesc().derivesFrom(wanted)) {
        (void)L;
        throw ArgumentError(index,
                            std::string(wanted.name) + " expected, got " + object.classDesc().name);
    }
}

} // namespace

lk::Object* objectAt(lua_State* L, int index, const lk::RecordDesc& wanted) {
    if (lua_isnoneornil(L, index)) {
        return nullptr;
    }
    Box* box = boxOrThrow(L, index, wanted);
    lk::Object* object = box->object();
    if (object != nullptr) {
        checkClass(L, index, *object, wanted);
    }
    return object;
}

std::shared_ptr<lk::Asset> assetAt(lua_State* L, int index, const lk::RecordDesc& wanted) {
    if (lua_isnoneornil(L, index)) {
        return nullptr;
    }
    auto* box = dynamic_cast<AssetBox*>(boxOrThrow(L, index, wanted));
    if (box == nullptr) {
        throw ArgumentError(index, std::string(wanted.name) + " expected");
    }
    if (box->object() == nullptr) {
        return nullptr;
    }
    checkClass(L, index, *box->asset(), wanted);
    return box->asset();
}

bool isNullAt(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) {
        return true;
    }
    Box* box = boxAt(L, index);
    return box != nullptr && box->value() == nullptr && box->object() == nullptr &&
           dynamic_cast<PointerBox*>(box) == nullptr;
}

} // namespace lumenkite::lua
