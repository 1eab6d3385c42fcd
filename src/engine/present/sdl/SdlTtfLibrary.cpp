#include "engine/present/sdl/SdlTtfLibrary.h"

#include "engine/library/SharedLibrary.h"

namespace lk {

Result<SdlTtfApi> loadSdlTtfApi(const std::string& soname) {
    Result<SharedLibrary> lib = SharedLibrary::open(soname);
    if (!lib) {
        return makeError("text needs SDL2_ttf (Debian package libsdl2-ttf-2.0-0): " + lib.error());
    }
    SdlTtfApi api;
    Result<void> bound = SharedLibrary::firstFailure({
        lib->bind(api.Init, "TTF_Init"),
        lib->bind(api.Quit, "TTF_Quit"),
        lib->bind(api.OpenFont, "TTF_OpenFont"),
        lib->bind(api.CloseFont, "TTF_CloseFont"),
        lib->bind(api.RenderUTF8_Blended, "TTF_RenderUTF8_Blended"),
        lib->bind(api.GlyphIsProvided32, "TTF_GlyphIsProvided32"),
        lib->bind(api.FontAscent, "TTF_FontAscent"),
        lib->bind(api.FontLineSkip, "TTF_FontLineSkip"),
    });
    if (!bound) {
        return makeError("text needs SDL2_ttf: " + bound.error());
    }
    return api;
}

const Result<SdlTtfApi>& sdlTtfLibrary() {
    static const Result<SdlTtfApi> library = loadSdlTtfApi(kSdlTtfSoname);
    return library;
}

} // namespace lk
