#pragma once
// Names for the values of an enumeration, stated once beside it:
//
//     enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2
//     }; LK_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
//                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
//                   {"WorldSpace", RenderMode::WorldSpace})
//
// in the enumeration's own namespace. A field of that type then reads its value from scene and
// template files by name as well as by number, and the components reference lists the names.
// Files are still written with numbers.

#include <span>

namespace lk {

template <class E>
struct EnumName {
    const char* name;
    E value;
};

} // namespace lk

// Found by argument-dependent look-up from the field reflection (TypeOf.h).
#define LK_ENUM_NAMES(Enum, ...)                                                                   \
    inline std::span<const ::lk::EnumName<Enum>> lkEnumNames(Enum) {                               \
        static constexpr ::lk::EnumName<Enum> names[] = {__VA_ARGS__};                             \
        return names;                                                                              \
    }                                                                                              \
    inline const char* lkEnumTypeName(Enum) {                                                      \
        return #Enum;                                                                              \
    }
