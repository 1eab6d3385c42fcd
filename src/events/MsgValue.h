#pragma once
// One loosely typed value of an event's argument array: none, a boolean, an integer, a number, a
// string, an enumeration value, an engine object, or any other value (a script reference, a
// record) carried as-is.
//
// Integers of every width are kept as 64-bit integers and floating-point numbers as doubles, so a
// value published from C++ and one published from a script read the same. An enumeration value
// keeps its type: asEnum<E>() gives it back, asInteger() gives its number. Engine objects are
// held through a handle and read as null once destroyed. The accessors throw
// std::invalid_argument when the value is of another kind.

#include "engine/object/Handle.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace lumenkite {

class MsgValue {
public:
    enum class Kind : std::uint8_t { None, Bool, Integer, Number, String, Enum, Object, Other };

    MsgValue() = default;
    MsgValue(std::nullptr_t) {}
    MsgValue(bool value) : value_(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) MsgValue(I value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point F>
    MsgValue(F value) : value_(static_cast<double>(value)) {}
    MsgValue(std::string value) : value_(std::move(value)) {}
    MsgValue(std::string_view value) : value_(std::string(value)) {}
    // A null C string is none.
    MsgValue(const char* value);
    template <class E>
    requires std::is_enum_v<E> MsgValue(E value)
        : value_(EnumValue{&typeTag<E>, static_cast<std::int64_t>(value)}) {}
    template <class O>
    requires std::is_base_of_v<lk::Object, O> MsgValue(O* object)
        : value_(lk::Handle<lk::Object>(object)) {}

    // Other pointers would silently become booleans; carry them with Of() if that is meant.
    template <class P>
    requires(!std::is_base_of_v<lk::Object, P>) MsgValue(P*)
    = delete;

    // Any other value, carried unchanged (read back with other<T>()).
    template <class T>
    static MsgValue Of(T value) {
        MsgValue v;
        v.value_ = std::any(std::move(value));
        return v;
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNone() const { return kind() == Kind::None; }

    bool asBool() const;
    // An integer, or the number of an enumeration value.
    std::int64_t asInteger() const;
    // A number or an integer.
    double asNumber() const;
    const std::string& asString() const;
    // An enumeration value of type E, or an integer (scripts publish enumeration values as
    // numbers).
    template <class E>
    requires std::is_enum_v<E> E asEnum()
    const {
        if (const auto* e = std::get_if<EnumValue>(&value_);
            e != nullptr && e->type == &typeTag<E>) {
            return static_cast<E>(e->value);
        }
        if (const auto* i = std::get_if<std::int64_t>(&value_)) {
            return static_cast<E>(*i);
        }
        throw mismatch("an enumeration value of the expected type");
    }
    // The engine object, null when it has been destroyed (or is of another class).
    template <class O = lk::Object>
    O* asObject() const {
        if (const auto* h = std::get_if<lk::Handle<lk::Object>>(&value_)) {
            return dynamic_cast<O*>(h->get());
        }
        throw mismatch("an object");
    }
    // A value carried with Of<T>, or null when this is something else.
    template <class T>
    const T* other() const {
        const auto* any = std::get_if<std::any>(&value_);
        return any != nullptr ? std::any_cast<T>(any) : nullptr;
    }

private:
    struct EnumValue {
        const void* type;
        std::int64_t value;
    };
    template <class E>
    static inline const char typeTag = 0;

    std::invalid_argument mismatch(std::string_view expected) const;

    // In the order of Kind.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, EnumValue,
                 lk::Handle<lk::Object>, std::any>
        value_;
};

std::string_view toString(MsgValue::Kind kind);

// An event's argument array. Publications pass it by pointer: null stands for "no array at all",
// which handlers tell apart from an empty one.
using MsgParams = std::vector<MsgValue>;

} // namespace lumenkite
