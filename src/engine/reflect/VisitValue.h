#pragma once
// One dispatch over the reflection kinds for the walkers of values (the JSON reader and writer):
// visitValue(type, value, visitor) calls the visitor with the value as its C++ type, so a walker
// states what it does per C++ type instead of repeating the switch over ValueKind.
//
//   visitor.scalar(type, T& value)   T: bool, the eight integer types, float, double,
//                                    std::string, std::optional<std::string>; an enumeration
//                                    comes as its underlying integer (type.kind is Enum)
//   visitor.vector(type, value)      Vec2, Vec3, Vec4, Quat, Color
//   visitor.list(type, value)        std::vector<E> (type.element(), type.list)
//   visitor.textList(type, T& value) lk::TextList
//   visitor.record(type, value)      a plain value record (type.record())
//   visitor.reference(type, value)   ObjectRef and AssetRef
//
// `value` is void* or const void*, and the scalars come as T& or const T& to match. Every call
// returns the same type, which visitValue returns.

#include "engine/reflect/TypeDesc.h"
#include "engine/text/TextList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace lk {

namespace detail {

template <class T, class P>
auto& valueAs(P* value) {
    using Target = std::conditional_t<std::is_const_v<P>, const T, T>;
    return *static_cast<Target*>(value);
}

template <class P, class V>
decltype(auto) visitInteger(ValueKind kind, const TypeDesc& type, P* value, V&& v) {
    switch (kind) {
    case ValueKind::Int8:
        return v.scalar(type, valueAs<std::int8_t>(value));
    case ValueKind::Int16:
        return v.scalar(type, valueAs<std::int16_t>(value));
    case ValueKind::Int64:
        return v.scalar(type, valueAs<std::int64_t>(value));
    case ValueKind::UInt8:
        return v.scalar(type, valueAs<std::uint8_t>(value));
    case ValueKind::UInt16:
        return v.scalar(type, valueAs<std::uint16_t>(value));
    case ValueKind::UInt32:
        return v.scalar(type, valueAs<std::uint32_t>(value));
    case ValueKind::UInt64:
        return v.scalar(type, valueAs<std::uint64_t>(value));
    default: // Int32, also the underlying type of every enumeration that names none other
        return v.scalar(type, valueAs<std::int32_t>(value));
    }
}

} // namespace detail

template <class P, class V>
decltype(auto) visitValue(const TypeDesc& type, P* value, V&& v) {
    static_assert(std::is_void_v<P>, "visitValue takes the value as void* or const void*");
    using detail::valueAs;
    switch (type.kind) {
    case ValueKind::Bool:
        return v.scalar(type, valueAs<bool>(value));
    case ValueKind::Float:
        return v.scalar(type, valueAs<float>(value));
    case ValueKind::Double:
        return v.scalar(type, valueAs<double>(value));
    case ValueKind::String:
        return v.scalar(type, valueAs<std::string>(value));
    case ValueKind::OptionalString:
        return v.scalar(type, valueAs<std::optional<std::string>>(value));
    case ValueKind::Enum:
        return detail::visitInteger(type.enumUnderlying, type, value, v);
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
    case ValueKind::Quat:
    case ValueKind::Color:
        return v.vector(type, value);
    case ValueKind::List:
        return v.list(type, value);
    case ValueKind::TextList:
        return v.textList(type, valueAs<TextList>(value));
    case ValueKind::Record:
        return v.record(type, value);
    case ValueKind::ObjectRef:
    case ValueKind::AssetRef:
        return v.reference(type, value);
    default: // the integers
        return detail::visitInteger(type.kind, type, value, v);
    }
}

} // namespace lk
