/*
 * Holds SDL's video subsystem and SDL_ttf open for as long as their owner objects live. A missing
 * display is an error returned to the caller, while a missing SDL_ttf is only logged and leaves
 * ok() false.
 */
#include "engine/present/sdl/SdlLibrary.h"

#include "engine/log/Log.h"
#include "engine/present/sdl/SdlTtfLibrary.h"

#include <SDL.h>
#include <string>

namespace lk {

bool isDisplayDriver(std::string_view driver) {
    return driver != "offscreen" && driver != "dummy";
}

Result<std::unique_ptr<SdlVideo>> SdlVideo::start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Error{std::string("no display available (SDL: ") + SDL_GetError() + ")"};
    }
    // Made before the driver check, so that the error return below destroys it and gives back the
    // initialisation that has just succeeded.
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    // SDL falls back to drivers that draw nowhere; a window on them would be invisible.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !isDisplayDriver(driver)) {
        return Error{std::string("no display available (SDL found only its \"") +
                     (driver != nullptr ? driver : "?") +
                     "\" video driver, which shows nothing; DISPLAY or WAYLAND_DISPLAY must "
                     "name a running display)"};
    }
    return video;
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TtfLibrary::TtfLibrary() {
    if (const Result<SdlTtfApi>& library = sdlTtfLibrary(); !library) {
        log::error("{}; text is drawn as placeholder boxes", library.error());
        return;
    }
    // Quit is called only if this Init succeeded, which keeps SDL_ttf's count of users balanced.
    ok_ = ttf().Init() == 0;
    if (!ok_) {
        log::error("SDL_ttf could not start ({}); text is drawn as placeholder boxes",
                   TTF_GetError());
    }
}

TtfLibrary::~TtfLibrary() {
    if (ok_) {
        ttf().Quit();
    }
}

} // namespace lk
