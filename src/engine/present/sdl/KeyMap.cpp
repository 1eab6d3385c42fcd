/*
 * Translates SDL key codes to engine keys. Letters, digits and F1 to F12 are mapped by their
 * distance from the first of their range; other codes are looked up in a small table, and a code
 * found nowhere gives no key.
 */
#include "engine/present/sdl/KeyMap.h"

#include <utility>

namespace lk {

namespace {

constexpr std::pair<SDL_Keycode, Key> kNamedKeys[] = {
    {SDLK_ESCAPE, Key::Escape},       {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},     {SDLK_SPACE, Key::Space},
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
    {SDLK_DELETE, Key::Delete},       {SDLK_INSERT, Key::Insert},
    {SDLK_HOME, Key::Home},           {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},       {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_LEFT, Key::LeftArrow},      {SDLK_RIGHT, Key::RightArrow},
    {SDLK_UP, Key::UpArrow},          {SDLK_DOWN, Key::DownArrow},
    {SDLK_LCTRL, Key::LeftControl},   {SDLK_RCTRL, Key::RightControl},
    {SDLK_LSHIFT, Key::LeftShift},    {SDLK_RSHIFT, Key::RightShift},
    {SDLK_LALT, Key::LeftAlt},        {SDLK_RALT, Key::RightAlt},
};

// Needs the engine's enumerators to be consecutive and in SDL's order: SDLK_c is 2 past SDLK_a, so
// it gives the key 2 past Key::A. Reordering Key would silently break this.
Key offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

} // namespace

std::optional<Key> keyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return offset(Key::A, code - SDLK_a);
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return offset(Key::Alpha0, code - SDLK_0);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return offset(Key::F1, code - SDLK_F1);
    }
    for (const auto& [sdl, key] : kNamedKeys) {
        if (sdl == code) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace lk
