#pragma once
// The kinds of UI events. The numbers are fixed: scene files and scripts store them.

#include "engine/reflect/EnumNames.h"

#include <optional>
#include <string_view>

namespace lk {

enum class EventKind : int {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7, // the mouse wheel, to the object under the pointer and up
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11, // no navigation yet: only delivered by executeEvent
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

LK_ENUM_NAMES(EventKind, {"PointerEnter", EventKind::PointerEnter},
              {"PointerExit", EventKind::PointerExit}, {"PointerDown", EventKind::PointerDown},
              {"PointerUp", EventKind::PointerUp}, {"PointerClick", EventKind::PointerClick},
              {"Drag", EventKind::Drag}, {"Drop", EventKind::Drop}, {"Scroll", EventKind::Scroll},
              {"UpdateSelected", EventKind::UpdateSelected}, {"Select", EventKind::Select},
              {"Deselect", EventKind::Deselect}, {"Move", EventKind::Move},
              {"InitializePotentialDrag", EventKind::InitializePotentialDrag},
              {"BeginDrag", EventKind::BeginDrag}, {"EndDrag", EventKind::EndDrag},
              {"Submit", EventKind::Submit}, {"Cancel", EventKind::Cancel})
inline constexpr int kEventKindCount = 17;

// "PointerClick", "BeginDrag" …
std::string_view toString(EventKind kind);
std::optional<EventKind> parseEventKind(std::string_view name);
// Whether handlers of the kind take pointer event data (the others take the base data).
bool isPointerEvent(EventKind kind);

} // namespace lk
