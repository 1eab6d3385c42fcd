/*
 * Sorts SDL events into calls on the player and its input queue. Positions from mouse and touch
 * pass through one conversion that flips the y axis using the current window height. That height
 * is shared state: a resize event updates it, so events must be applied in the order SDL delivered
 * them.
 */
#include "engine/present/sdl/SdlEvents.h"

#include "engine/present/sdl/KeyMap.h"

#include <SDL_touch.h>
#include <optional>

namespace lk {

namespace {

// Flips y from the top to the bottom of the window: in a window 600 high, y = 150 becomes 450.
Vec2 inputPosition(float x, float y, const app::ScreenSize& window) {
    return {x, static_cast<float>(window.height) - y};
}

// Buttons other than these three give nothing, and the caller then drops the whole event.
std::optional<MouseButton> mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

void applyWindowEvent(const SDL_WindowEvent& e, Player& player, app::ScreenSize& window) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window = {e.data1, e.data2};
        // There may be no current application; the window size is recorded all the same, because
        // later positions depend on it.
        if (app::Application* a = app::Application::current()) {
            a->setScreenSize(window);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        player.setPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        player.setPaused(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        player.requestQuit();
        break;
    default:
        break;
    }
}

// Scales the fractions to pixels before flipping y. In an 800x600 window, a finger at (0.25, 0.25)
// is at (200, 150) from the top and is queued as (200, 450).
void applyTouch(const SDL_TouchFingerEvent& e, TouchPhase phase, Player& player,
                const app::ScreenSize& window) {
    // Touch positions are fractions of the window.
    Vec2 p = inputPosition(e.x * static_cast<float>(window.width),
                           e.y * static_cast<float>(window.height), window);
    player.input().queueTouch(static_cast<int>(e.fingerId), phase, p);
}

} // namespace

void applySdlEvent(const SDL_Event& event, Player& player, app::ScreenSize& window) {
    Input& input = player.input();
    switch (event.type) {
    case SDL_QUIT:
        player.requestQuit();
        break;
    case SDL_WINDOWEVENT:
        applyWindowEvent(event.window, player, window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat != 0) {
            break; // the key is held already
        }
        // Keys the engine does not name are dropped here, for press and release alike, so neither
        // is queued without the other.
        if (std::optional<Key> key = keyFromSdl(event.key.keysym.sym)) {
            if (event.type == SDL_KEYDOWN) {
                input.queueKeyDown(*key);
            } else {
                input.queueKeyUp(*key);
            }
        }
        break;
    case SDL_TEXTINPUT:
        input.queueText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input.queueMouseMove(inputPosition(static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y), window));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        if (std::optional<MouseButton> b = mouseButton(event.button.button)) {
            // The position is queued ahead of the button, so that the press or release takes
            // effect where it happened even if no motion event came first.
            input.queueMouseMove(inputPosition(static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y), window));
            input.queueMouseButton(*b, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 undoes
            // that, so y = 1 becomes -1 and scrolling means the same on both settings.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.queueMouseWheel({static_cast<float>(event.wheel.x) * flip,
                                   static_cast<float>(event.wheel.y) * flip});
        }
        break;
    case SDL_FINGERDOWN:
        applyTouch(event.tfinger, TouchPhase::Began, player, window);
        break;
    case SDL_FINGERMOTION:
        applyTouch(event.tfinger, TouchPhase::Moved, player, window);
        break;
    case SDL_FINGERUP:
        applyTouch(event.tfinger, TouchPhase::Ended, player, window);
        break;
    default:
        break;
    }
}

} // namespace lk
