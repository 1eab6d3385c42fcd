#pragma once
// Engine objects, assets and value types as Lua userdata.
//
// - Engine objects (scene objects, components) are held by id, never by pointer: once the
//   engine has destroyed one, its userdata reads as none (IsNull is true) and calling a member on
//   it raises a clear error instead of touching freed memory. One object is one userdata, so
//   `a == b` and table keys work.
// - Assets are held shared, like every other holder; an asset that was unloaded reads as none.
// - Value types (vectors, colours, quaternions) are copied into their userdata.
//
// Every bound C++ class has a metatable named by its Lua name ("lk.Transform"); members are
// found in the class's tables, then its base class's, and so on (see LuaBinding.h).

#include "engine/assets/Asset.h"
#include "engine/math/Quat.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/reflect/TypeDesc.h"
#include "script/bridge/LuaStack.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace lumenkite::lua {

// A C++ class as scripts see it.
struct BoundClass {
    std::string luaName; // "lk.SceneObject", "LuaMgr"
    const BoundClass* base = nullptr;
    bool derivesFrom(const BoundClass& other) const {
        for (const BoundClass* c = this; c != nullptr; c = c->base) {
            if (c == &other) {
                return true;
            }
        }
        return false;
    }
};

// The descriptor of C++ type T (one per type for the whole process).
template <class T>
BoundClass& classOf() {
    static BoundClass descriptor;
    return descriptor;
}

// Records that the engine class `desc` is bound as `bound`, so objects pushed through a base
// pointer get the metatable of their most derived bound class.
void registerEngineClass(const lk::RecordDesc& desc, const BoundClass& bound);
const BoundClass* boundClassOf(const lk::RecordDesc& desc);

// The userdata payload.
class Box {
public:
    explicit Box(const BoundClass* cls) : cls_(cls) {}
    virtual ~Box() = default;
    const BoundClass& cls() const { return *cls_; }
    // The engine object or asset it holds; null when none, destroyed or a value type.
    virtual lk::Object* object() const { return nullptr; }
    virtual void* value() { return nullptr; }

private:
    const BoundClass* cls_;
};

class ObjectBox final : public Box {
public:
    ObjectBox(const BoundClass* cls, lk::ObjectId id) : Box(cls), id_(id) {}
    lk::Object* object() const override { return lk::ObjectRegistry::instance().find(id_); }
    lk::ObjectId id() const { return id_; }

private:
    lk::ObjectId id_;
};

class AssetBox final : public Box {
public:
    AssetBox(const BoundClass* cls, std::shared_ptr<lk::Asset> asset)
        : Box(cls), asset_(std::move(asset)) {}
    lk::Object* object() const override {
        return asset_ && !asset_->isDestroying() ? asset_.get() : nullptr;
    }
    const std::shared_ptr<lk::Asset>& asset() const { return asset_; }

private:
    std::shared_ptr<lk::Asset> asset_;
};

// A process-wide C++ object that is not an engine object (a module singleton): held by
// pointer, never owned.
class PointerBox final : public Box {
public:
    PointerBox(const BoundClass* cls, void* pointer) : Box(cls), pointer_(pointer) {}
    void* pointer() const { return pointer_; }

private:
    void* pointer_;
};

template <class T>
class ValueBox final : public Box {
public:
    ValueBox(const BoundClass* cls, T v) : Box(cls), value_(std::move(v)) {}
    void* value() override { return &value_; }

private:
    T value_;
};

// The box at `index`, or null when the value there is not one of ours.
Box* boxAt(lua_State* L, int index);
// Creates a userdata holding a `B` made from `args`, with the metatable of `cls`.
template <class B, class... A>
B* newBox(lua_State* L, const BoundClass& cls, A&&... args);
// Sets the metatable of `cls` on the value on top of the stack; pushes it (made when missing).
void setClassMetatable(lua_State* L, const BoundClass& cls);
void pushClassMetatable(lua_State* L, const BoundClass& cls);

void pushObject(lua_State* L, lk::Object* object);
void pushAsset(lua_State* L, std::shared_ptr<lk::Asset> asset);
// The engine object at `index` as a T: null for nil, a destroyed object or an unloaded asset;
// ArgumentError for a value of another kind or class.
lk::Object* objectAt(lua_State* L, int index, const lk::RecordDesc& wanted);
std::shared_ptr<lk::Asset> assetAt(lua_State* L, int index, const lk::RecordDesc& wanted);
// True for nil and for an engine object or asset that is gone.
bool isNullAt(lua_State* L, int index);

template <class B, class... A>
B* newBox(lua_State* L, const BoundClass& cls, A&&... args) {
    void* memory = lua_newuserdatauv(L, sizeof(B), 0);
    B* box = new (memory) B(&cls, std::forward<A>(args)...);
    setClassMetatable(L, cls);
    return box;
}

// Engine objects by pointer (scene objects, components; nil for null).
template <class T>
struct LuaValue<
    T*, std::enable_if_t<std::is_base_of_v<lk::Object, T> && !std::is_base_of_v<lk::Asset, T>>> {
    static void push(lua_State* L, T* object) { pushObject(L, object); }
    static T* get(lua_State* L, int i) {
        return static_cast<T*>(objectAt(L, i, std::remove_const_t<T>::staticClass()));
    }
};

// Assets, shared.
template <class T>
struct LuaValue<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<lk::Asset, T>>> {
    static void push(lua_State* L, std::shared_ptr<T> asset) {
        pushAsset(L, std::static_pointer_cast<lk::Asset>(std::move(asset)));
    }
    static std::shared_ptr<T> get(lua_State* L, int i) {
        return std::static_pointer_cast<T>(assetAt(L, i, T::staticClass()));
    }
};

// A bound value type, copied in and out.
template <class T>
struct BoundValue {
    static void push(lua_State* L, T v) { newBox<ValueBox<T>>(L, classOf<T>(), std::move(v)); }
    static T& ref(lua_State* L, int i) {
        Box* box = boxAt(L, i);
        if (box == nullptr || !box->cls().derivesFrom(classOf<T>()) || box->value() == nullptr) {
            throw ArgumentError(i, classOf<T>().luaName + " expected, got " +
                                       (box ? box->cls().luaName : typeNameAt(L, i)));
        }
        return *static_cast<T*>(box->value());
    }
    static T get(lua_State* L, int i) { return ref(L, i); }
};

// The engine's value types are bound values.
template <class T>
struct IsBoundValue : std::false_type {};
template <>
struct IsBoundValue<lk::Vec2> : std::true_type {};
template <>
struct IsBoundValue<lk::Vec3> : std::true_type {};
template <>
struct IsBoundValue<lk::Vec4> : std::true_type {};
template <>
struct IsBoundValue<lk::Quat> : std::true_type {};
template <>
struct IsBoundValue<lk::Color> : std::true_type {};
template <>
struct IsBoundValue<lk::Rect> : std::true_type {};

template <class T>
struct LuaValue<T, std::enable_if_t<IsBoundValue<T>::value>> : BoundValue<T> {};

// Pointers to other bound classes (module singletons), which live as long as the process.
template <class T>
struct LuaValue<T*, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<lk::Object, T> &&
                                     !IsBoundValue<T>::value>> {
    static void push(lua_State* L, T* p) {
        if (p == nullptr) {
            lua_pushnil(L);
        } else {
            newBox<PointerBox>(L, classOf<T>(), static_cast<void*>(p));
        }
    }
    static T* get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) {
            return nullptr;
        }
        auto* box = dynamic_cast<PointerBox*>(boxAt(L, i));
        if (box == nullptr || !box->cls().derivesFrom(classOf<T>())) {
            throw ArgumentError(i, classOf<T>().luaName + " expected, got " + typeNameAt(L, i));
        }
        return static_cast<T*>(box->pointer());
    }
};

} // namespace lumenkite::lua
