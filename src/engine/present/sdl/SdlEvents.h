#pragma once
// What an SDL event means for the frame. Keys, text, mouse and touches go into the player's
// input queue (the path scripted input takes); closing the window asks the player to quit;
// losing and regaining focus pause and resume it; a new window size becomes the application's
// screen size.
//
// SDL counts y downwards from the top of the window, the input upwards from the bottom. Mouse
// events that SDL makes up from touches are skipped: the touches themselves are fed.

#include "engine/app/Application.h"
#include "engine/player/Player.h"

#include <SDL_events.h>

namespace lk {

// `window` is the window's size in pixels; a resize event updates it.
void applySdlEvent(const SDL_Event& event, Player& player, app::ScreenSize& window);

} // namespace lk
