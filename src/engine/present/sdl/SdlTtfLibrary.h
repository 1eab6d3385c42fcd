#pragma once
// SDL2_ttf, loaded when a presenter first draws text rather than at start: with it come FreeType,
// HarfBuzz and GLib, which a headless run never needs.
//
// Each member is the SDL2_ttf function of the same name without its "TTF_" prefix.

#include "engine/text/Result.h"

#include <SDL_ttf.h>
#include <string>

namespace lk {

struct SdlTtfApi {
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_Quit) Quit = nullptr;
    decltype(&TTF_OpenFont) OpenFont = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
    decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
    decltype(&TTF_FontAscent) FontAscent = nullptr;
    decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
};

// The soname the process loads.
inline constexpr const char* kSdlTtfSoname = "libSDL2_ttf-2.0.so.0";

// Opens the library `soname` and binds every function above; the error names the library and
// what was missing.
Result<SdlTtfApi> loadSdlTtfApi(const std::string& soname);

// The process's SDL2_ttf, loaded on the first call (from any thread); later calls give the same
// outcome without trying again.
const Result<SdlTtfApi>& sdlTtfLibrary();

// The functions of sdlTtfLibrary(), for code that runs only after it has loaded (TtfLibrary::ok).
inline const SdlTtfApi& ttf() {
    return *sdlTtfLibrary();
}

} // namespace lk
