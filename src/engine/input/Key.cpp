/*
 * Converts between keys and their names through one table indexed by the enum's value.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace lk {

namespace {
// Must keep the order of the Key enum, since position is the only link between them. A key added
// to the enum without a name here still compiles: the names after it shift and the last entry is
// left empty.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "None",      "A",          "B",       "C",         "D",           "E",
    "F",         "G",          "H",       "I",         "J",           "K",
    "L",         "M",          "N",       "O",         "P",           "Q",
    "R",         "S",          "T",       "U",         "V",           "W",
    "X",         "Y",          "Z",       "Alpha0",    "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",     "Alpha5",  "Alpha6",    "Alpha7",      "Alpha8",
    "Alpha9",    "F1",         "F2",      "F3",        "F4",          "F5",
    "F6",        "F7",         "F8",      "F9",        "F10",         "F11",
    "F12",       "Escape",     "Return",  "Space",     "Backspace",   "Tab",
    "Delete",    "Insert",     "Home",    "End",       "PageUp",      "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "LeftControl", "RightControl",
    "LeftShift", "RightShift", "LeftAlt", "RightAlt"};
} // namespace

std::string_view toString(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// One letter is computed rather than looked up: 'c' becomes 'C', 2 past 'A', hence Key::C. This
// relies on A to Z being consecutive in Key. Longer names must match the table's case exactly.
std::optional<Key> parseKey(std::string_view name) {
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return static_cast<Key>(static_cast<int>(Key::A) + (upper - 'A'));
    }
    // Starts at 1, so "None" gives nullopt rather than Key::None.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

} // namespace lk
