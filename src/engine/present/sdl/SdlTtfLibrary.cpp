/*
 * Loads SDL2_ttf at run time into a table of function pointers and keeps one such table, or the
 * error from loading it, for the whole process.
 */
#include "engine/present/sdl/SdlTtfLibrary.h"

#include "engine/library/SharedLibrary.h"

namespace lk {

Result<SdlTtfApi> loadSdlTtfApi(const std::string& soname) {
    return loadFunctionTable<SdlTtfApi>(
        soname, "text needs SDL2_ttf (Debian package libsdl2-ttf-2.0-0)",
        [](const SharedLibrary& lib, SdlTtfApi& api) {
            // All the binds run before firstFailure() receives their results. A function added to
            // SdlTtfApi needs its line here too, or its pointer stays null.
            return SharedLibrary::firstFailure({
                lib.bind(api.Init, "TTF_Init"),
                lib.bind(api.Quit, "TTF_Quit"),
                lib.bind(api.OpenFont, "TTF_OpenFont"),
                lib.bind(api.CloseFont, "TTF_CloseFont"),
                lib.bind(api.RenderUTF8_Blended, "TTF_RenderUTF8_Blended"),
                lib.bind(api.GlyphIsProvided32, "TTF_GlyphIsProvided32"),
                lib.bind(api.FontAscent, "TTF_FontAscent"),
                lib.bind(api.FontLineSkip, "TTF_FontLineSkip"),
            });
        });
}

const Result<SdlTtfApi>& sdlTtfLibrary() {
    // Never destroyed: objects that outlive it in static storage still call it on their way out.
    static const auto* library = new Result<SdlTtfApi>(loadSdlTtfApi(kSdlTtfSoname));
    return *library;
}

} // namespace lk
