/*
 * Converts event kinds to their names and back through one table, and tells which kinds carry
 * pointer data. The table position of a name is the kind's number, so both conversions rest on the
 * order of the table.
 */
#include "engine/ui/events/EventKind.h"

#include <array>

namespace lk {

namespace {

// Must keep the order of the enum: Drop is 6, so its name is the seventh entry. A list with too
// few names still compiles and leaves empty ones at the end.
constexpr std::array<std::string_view, kEventKindCount> kNames = {"PointerEnter",
                                                                  "PointerExit",
                                                                  "PointerDown",
                                                                  "PointerUp",
                                                                  "PointerClick",
                                                                  "Drag",
                                                                  "Drop",
                                                                  "Scroll",
                                                                  "UpdateSelected",
                                                                  "Select",
                                                                  "Deselect",
                                                                  "Move",
                                                                  "InitializePotentialDrag",
                                                                  "BeginDrag",
                                                                  "EndDrag",
                                                                  "Submit",
                                                                  "Cancel"};

} // namespace

std::string_view toString(EventKind kind) {
    // A negative value becomes a very large unsigned one here, so the single upper bound below
    // catches both ends and gives "Unknown".
    auto i = static_cast<std::size_t>(kind);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

std::optional<EventKind> parseEventKind(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, case included: "Drop" gives kind 6, "drop" gives nothing.
        if (kNames[i] == name) {
            return static_cast<EventKind>(i);
        }
    }
    return std::nullopt;
}

bool isPointerEvent(EventKind kind) {
    // Kinds not listed count as pointer events, so a new kind that takes base data must be added
    // here, or executeEvent will refuse it without PointerEventData.
    switch (kind) {
    case EventKind::UpdateSelected:
    case EventKind::Select:
    case EventKind::Deselect:
    case EventKind::Move:
    case EventKind::Submit:
    case EventKind::Cancel:
        return false;
    default:
        return true;
    }
}

} // namespace lk
