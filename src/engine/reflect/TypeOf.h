/*
 * Turns C++ types into run-time descriptions made of plain function pointers, so that generic code
 * can reach values through void* without knowing their type. typeOf describes a field's value,
 * recordOf a plain record and classOf a class derived from Object; each builds its description on
 * first use and returns that same object afterwards. The last two pass a TypeBuilder to the type's
 * describe(), which appends one entry per listed member. Fields, list elements and references hold
 * the address of typeOf, recordOf or classOf rather than a finished description, so types may
 * refer to each other or to themselves.
 */
#pragma once
// Compile-time construction of the run-time field descriptions.
//
// A plain record:
//
//     struct RoadPoint {
//         LK_RECORD(RoadPoint)
//         int index = 0;
//         Vec3 position;
//         static void describe(lk::TypeBuilder<RoadPoint>& t) {
//             t.field("index", &RoadPoint::index).field("position", &RoadPoint::position);
//         }
//     };
//
// A class (anything derived from Object) names its parent class, and may list methods that can
// be called by name:
//
//     class Spinner : public lk::Behaviour {
//         LK_CLASS(Spinner, lk::Behaviour)
//     public:
//         float speed = 90;
//         void Stop();
//         static void describe(lk::TypeBuilder<Spinner>& t) {
//             t.field("speed", &Spinner::speed).method("Stop", &Spinner::Stop);
//         }
//     };
//
// Members that are not listed (callbacks, caches, run-time state) are never serialized or copied.
// A field may carry FieldFlags (TypeDesc.h) that pick another form in XML, e.g.
// `t.field("Name", &BundleItem::Name, lk::FieldFlags::XmlAttribute)`.

#include "engine/assets/Asset.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/object/Handle.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/text/TextList.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#define LK_RECORD(Type)                                                                            \
public:                                                                                            \
    static constexpr const char* lkTypeName = #Type;

// The macro ends in a private section, so a describe() that follows needs its own `public:`. A
// private one fails the Describable test in classOf, and the class then gets no fields or methods,
// without a compile error.
#define LK_CLASS(Type, BaseType)                                                                   \
public:                                                                                            \
    using Base = BaseType;                                                                         \
    using LkSelf = Type;                                                                           \
    static constexpr const char* lkTypeName = #Type;                                               \
    static const ::lk::RecordDesc& staticClass() {                                                 \
        return ::lk::classOf<Type>();                                                              \
    }                                                                                              \
    const ::lk::RecordDesc& classDesc() const override {                                           \
        return staticClass();                                                                      \
    }                                                                                              \
                                                                                                   \
private:

namespace lk {

template <class T>
const TypeDesc& typeOf();
template <class T>
const RecordDesc& recordOf();
template <class T>
const RecordDesc& classOf();

// Keeps only a reference to the description it fills, so it must not outlive it. The calls chain,
// and entries stay in the order they are listed.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(RecordDesc& desc) : desc_(desc) {}

    template <class F>
    TypeBuilder& field(std::string_view name, F T::*member, FieldFlags flags = FieldFlags::None) {
        static_assert(sizeof(member) <= sizeof(FieldDesc::member));
        FieldDesc& f = desc_.fields.emplace_back();
        f.name = std::string(name);
        f.type = &typeOf<F>;
        f.flags = flags;
        f.access = &accessField<F>;
        // Pointers to members differ in type with T and F, so the entry stores their raw bytes.
        // Only accessField<F> with the same T and F may read them back, which is why both are set
        // together here.
        std::memcpy(f.member, &member, sizeof(member));
        return *this;
    }

    // Takes methods without parameters or result; a const method has another pointer type and does
    // not match.
    TypeBuilder& method(std::string_view name, void (T::*member)()) {
        static_assert(std::is_base_of_v<Object, T>, "only classes have callable methods");
        static_assert(sizeof(member) <= sizeof(MethodDesc::member));
        MethodDesc& m = desc_.methods.emplace_back();
        m.name = std::string(name);
        m.call = &callMethod;
        std::memcpy(m.member, &member, sizeof(member));
        return *this;
    }

private:
    // `object` must be the address of the T itself, because a cast from void* adjusts nothing. For
    // a class that is the pointer fromObject returns, not the Object* it started from.
    template <class F>
    static void* accessField(const FieldDesc& self, void* object) {
        F T::*member;
        std::memcpy(&member, self.member, sizeof(member));
        return &(static_cast<T*>(object)->*member);
    }
    // The downcast is unchecked, so the object must already be known to be a T, for example
    // through isInstance. A virtual method still runs its most derived override.
    static void callMethod(const MethodDesc& self, Object& object) {
        void (T::*member)();
        std::memcpy(&member, self.member, sizeof(member));
        (static_cast<T&>(object).*member)();
    }

    RecordDesc& desc_;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

// An inherited describe() does not count: it takes the parent's TypeBuilder, and TypeBuilder<T>
// does not convert to that. A class without its own describe() therefore does not list its
// parent's fields again.
template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

// Depends on T so that the static_assert using it fires only when that branch is instantiated, not
// whenever the header is read.
template <class T>
inline constexpr bool kAlwaysFalse = false;

// Goes by size and sign rather than by type name, so `long` and `long long` share a kind where
// both have 8 bytes. An unsigned type of 2 bytes gives UInt16.
template <class I>
constexpr ValueKind integerKind() {
    if constexpr (std::is_signed_v<I>) {
        if constexpr (sizeof(I) == 1) {
            return ValueKind::Int8;
        } else if constexpr (sizeof(I) == 2) {
            return ValueKind::Int16;
        } else if constexpr (sizeof(I) == 4) {
            return ValueKind::Int32;
        } else {
            return ValueKind::Int64;
        }
    } else {
        if constexpr (sizeof(I) == 1) {
            return ValueKind::UInt8;
        } else if constexpr (sizeof(I) == 2) {
            return ValueKind::UInt16;
        } else if constexpr (sizeof(I) == 4) {
            return ValueKind::UInt32;
        } else {
            return ValueKind::UInt64;
        }
    }
}

template <class T>
void assignValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
TypeDesc makeTypeDesc() {
    TypeDesc d;
    // Taking this address instantiates the assignment even for lists and records, which clear the
    // pointer below, so those types must be copy-assignable too.
    d.assign = &assignValue<T>;
    // bool has to come before the integer test, since std::is_integral_v is true for it as well.
    if constexpr (std::is_same_v<T, bool>) {
        d.kind = ValueKind::Bool;
    } else if constexpr (std::is_enum_v<T>) {
        d.kind = ValueKind::Enum;
        d.enumUnderlying = integerKind<std::underlying_type_t<T>>();
        // Names are optional: without an lkEnumNames overload enumValues gets no entries, while
        // the underlying kind is still known. An enumeration over std::uint8_t gets enumUnderlying
        // UInt8.
        if constexpr (requires { lkEnumNames(T{}); }) {
            for (const EnumName<T>& n : lkEnumNames(T{})) {
                d.enumValues.push_back({n.name, static_cast<std::int64_t>(n.value)});
            }
        }
    } else if constexpr (std::is_integral_v<T>) {
        d.kind = integerKind<T>();
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = ValueKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        d.kind = ValueKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = ValueKind::String;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        d.kind = ValueKind::OptionalString;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        d.kind = ValueKind::Vec2;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        d.kind = ValueKind::Vec3;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        d.kind = ValueKind::Vec4;
    } else if constexpr (std::is_same_v<T, Quat>) {
        d.kind = ValueKind::Quat;
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = ValueKind::Color;
    } else if constexpr (std::is_same_v<T, TextList>) {
        d.kind = ValueKind::TextList; // copied by assignment, which copies the texts
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        // std::vector<bool> packs its elements into bits, so list.at could not return the address
        // of one.
        static_assert(!std::is_same_v<E, bool>, "use std::vector<std::uint8_t> for flags");
        d.kind = ValueKind::List;
        // No whole-value copy for a list: a copier has to check for null and go through the
        // elements with size, resize and at.
        d.assign = nullptr;
        d.element = &typeOf<E>;
        d.list.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
        d.list.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
        // The index is not checked, and a later resize can invalidate the returned address.
        d.list.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::Target;
        d.kind = ValueKind::ObjectRef;
        d.refClass = &classOf<Target>;
        d.ref.get = [](const void* h) -> Object* { return static_cast<const T*>(h)->get(); };
        // Null clears the handle and counts as success. An object of the wrong class returns false
        // and leaves the old reference in place.
        d.ref.set = [](void* h, Object* o) {
            if (o == nullptr) {
                static_cast<T*>(h)->reset();
                return true;
            }
            auto* typed = dynamic_cast<Target*>(o);
            if (typed == nullptr) {
                return false;
            }
            *static_cast<T*>(h) = T(typed);
            return true;
        };
    } else if constexpr (IsSharedPtr<T>::value) {
        using Target = typename IsSharedPtr<T>::Target;
        static_assert(std::is_base_of_v<Asset, Target>, "shared fields must refer to assets");
        d.kind = ValueKind::AssetRef;
        d.refClass = &classOf<Target>;
        d.assetRef.get = [](const void* p) -> std::shared_ptr<Asset> {
            return *static_cast<const T*>(p);
        };
        // Same contract as ref.set above: null clears, a wrong asset class returns false and
        // changes nothing. On success the field shares ownership of the asset.
        d.assetRef.set = [](void* p, std::shared_ptr<Asset> a) {
            if (!a) {
                static_cast<T*>(p)->reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<Target>(a);
            if (!typed) {
                return false;
            }
            *static_cast<T*>(p) = std::move(typed);
            return true;
        };
    } else if constexpr (Describable<T> && !std::is_base_of_v<Object, T>) {
        // Classes derived from Object are shut out by the condition, so holding one by value as a
        // field fails to compile; they are referred to through a Handle, or a shared_ptr for
        // assets.
        d.kind = ValueKind::Record;
        d.assign = nullptr;
        d.record = &recordOf<T>;
    } else {
        static_assert(kAlwaysFalse<T>, "this type cannot be a serialized field");
    }
    // The type's own name wins, then the enumeration's name, then "list"; anything else is named
    // after its kind.
    if constexpr (requires { T::lkTypeName; }) {
        d.name = T::lkTypeName;
    } else if constexpr (requires { lkEnumTypeName(T{}); }) {
        d.name = lkEnumTypeName(T{});
    } else if constexpr (IsVector<T>::value) {
        d.name = "list";
    } else {
        d.name = std::string(toString(d.kind));
    }
    return d;
}

} // namespace detail

template <class T>
const TypeDesc& typeOf() {
    // A function-local static is initialised once even with several threads calling, and its
    // address stays valid, so callers may keep pointers to it.
    static const TypeDesc desc = detail::makeTypeDesc<T>();
    return desc;
}

template <class T>
const RecordDesc& recordOf() {
    // describe() must not call recordOf<T>() for its own type, since re-entering a static's
    // initialisation is undefined. Listing a field of type std::vector<T> is fine, because only an
    // address is stored.
    static const RecordDesc desc = [] {
        RecordDesc d;
        d.name = T::lkTypeName;
        TypeBuilder<T> builder(d);
        T::describe(builder);
        return d;
    }();
    return desc;
}

template <class T>
const RecordDesc& classOf() {
    static_assert(std::is_base_of_v<Object, T>);
    static const RecordDesc desc = [] {
        RecordDesc d;
        d.isClass = true;
        if constexpr (std::is_same_v<T, Object>) {
            d.name = "Object";
        } else {
            // A class that forgets LK_CLASS inherits its parent's LkSelf, which names the parent,
            // and is caught here instead of passing under the parent's name.
            static_assert(std::is_same_v<typename T::LkSelf, T>,
                          "the class needs LK_CLASS(Type, Base) in its declaration");
            d.name = T::lkTypeName;
            // Unlike field types, the base is built right here, so the whole chain up to Object is
            // complete before this description. `fields` holds only what T itself lists; inherited
            // ones are reached through base.
            d.base = &classOf<typename T::Base>();
        }
        // The conversion may shift the address when T has several bases. It does not check the
        // class, so test isInstance first.
        d.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
        if constexpr (std::is_same_v<T, Object>) {
            d.isInstance = [](const Object&) { return true; };
        } else {
            d.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        }
        // Abstract classes and those without a public default constructor leave `create` unset, so
        // test it before calling.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            d.create = []() -> Object* { return new T(); };
        }
        // Passing T lets a base class define lkClassFlags once and work out the flags separately
        // for each class that inherits it.
        if constexpr (requires { T::template lkClassFlags<T>(); }) {
            d.flags = T::template lkClassFlags<T>();
        }
        if constexpr (detail::Describable<T>) {
            TypeBuilder<T> builder(d);
            T::describe(builder);
        }
        return d;
    }();
    return desc;
}

} // namespace lk
