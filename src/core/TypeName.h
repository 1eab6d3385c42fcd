#pragma once
// Names of C++ types and enumeration values as the system prints them: a type by its simple
// name (no namespaces, "LuaMgr"), an enumeration value by its enumerator name ("LoadFinish"), or
// by its decimal number when it has none.
//
// The names come from the compiler's description of a template instantiation
// (__PRETTY_FUNCTION__), so no type has to list its names by hand. Enumerator names are found
// for values in EnumNameRange<E> (by default -128 to 255); specialise it for an enumeration with
// values outside that range.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace lumenkite {

template <class E>
struct EnumNameRange {
    static constexpr std::int64_t min = -128;
    static constexpr std::int64_t max = 255;
};

namespace detail {

// Drops the namespaces and enclosing classes of a qualified name; template arguments stay.
constexpr std::string_view stripQualifiers(std::string_view name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

// The text the compiler gives for the template argument named `param` in a pretty function name:
// GCC writes "[with T = ns::Type; ...]", Clang "[T = ns::Type]".
constexpr std::string_view templateArgument(std::string_view pretty, std::string_view param) {
    std::size_t at = pretty.find(param);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view rest = pretty.substr(at + param.size());
    std::size_t end = rest.find_first_of(";]");
    return rest.substr(0, end);
}

template <class T>
constexpr std::string_view prettyTypeName() {
    return templateArgument(__PRETTY_FUNCTION__, "T = ");
}

template <auto V>
constexpr std::string_view prettyValueName() {
    return templateArgument(__PRETTY_FUNCTION__, "V = ");
}

// The enumerator name of V, or empty when V has none (the compiler then prints a cast such as
// "(ns::Type)7").
template <auto V>
constexpr std::string_view enumeratorName() {
    std::string_view text = prettyValueName<V>();
    if (text.empty() || (text.front() >= '0' && text.front() <= '9') || text.front() == '-') {
        return {};
    }
    if (text.front() == '(') {
        // Either a cast, "(ns::Type)7", or Clang's "(anonymous namespace)::Type::Name".
        std::size_t close = 0;
        for (int depth = 0; close < text.size(); ++close) {
            depth += text[close] == '(' ? 1 : text[close] == ')' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        if (close >= text.size() || text.substr(close + 1, 2) != "::") {
            return {};
        }
    }
    return stripQualifiers(text);
}

template <class E, std::int64_t Min, std::size_t... I>
constexpr auto enumeratorTable(std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{
        enumeratorName<static_cast<E>(Min + static_cast<std::int64_t>(I))>()...};
}

template <class E>
inline constexpr auto kEnumeratorNames = enumeratorTable<E, EnumNameRange<E>::min>(
    std::make_index_sequence<static_cast<std::size_t>(EnumNameRange<E>::max -
                                                      EnumNameRange<E>::min + 1)>());

} // namespace detail

namespace detail {
// A variable, so that the name is worked out once, by the compiler, not on every call.
template <class T>
inline constexpr std::string_view kSimpleTypeName = stripQualifiers(prettyTypeName<T>());
} // namespace detail

// The simple name of T: "LuaMgr" for lumenkite::LuaMgr.
template <class T>
constexpr std::string_view SimpleTypeName() {
    return detail::kSimpleTypeName<T>;
}

// The name of an enumeration value as the enumeration prints it: its enumerator name, or its
// decimal number when no enumerator has that value.
template <class E>
requires std::is_enum_v<E> std::string EnumValueName(E value) {
    auto number = static_cast<std::int64_t>(value);
    if (number >= EnumNameRange<E>::min && number <= EnumNameRange<E>::max) {
        std::string_view name =
            detail::kEnumeratorNames<E>[static_cast<std::size_t>(number - EnumNameRange<E>::min)];
        if (!name.empty()) {
            return std::string(name);
        }
    }
    if constexpr (std::is_signed_v<std::underlying_type_t<E>>) {
        return std::to_string(number);
    } else {
        return std::to_string(static_cast<std::uint64_t>(value));
    }
}

} // namespace lumenkite
