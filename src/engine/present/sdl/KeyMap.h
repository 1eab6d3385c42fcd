#pragma once
// SDL's key codes as the engine's keys.

#include "engine/input/Key.h"

#include <SDL_keycode.h>
#include <optional>

namespace lk {

// The engine key for an SDL key code; none for keys the engine does not name.
std::optional<Key> keyFromSdl(SDL_Keycode code);

} // namespace lk
