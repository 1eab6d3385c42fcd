#include "engine/present/sdl/SdlLibrary.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <string>

namespace lk {

Result<std::unique_ptr<SdlVideo>> SdlVideo::start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Error{std::string("no display available (SDL: ") + SDL_GetError() + ")"};
    }
    return std::unique_ptr<SdlVideo>(new SdlVideo());
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TtfLibrary::TtfLibrary() : ok_(TTF_Init() == 0) {
    if (!ok_) {
        log::error("SDL_ttf could not start ({}); text is drawn as placeholder boxes",
                   TTF_GetError());
    }
}

TtfLibrary::~TtfLibrary() {
    if (ok_) {
        TTF_Quit();
    }
}

} // namespace lk
