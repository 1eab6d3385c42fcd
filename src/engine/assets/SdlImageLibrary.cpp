#include "engine/assets/SdlImageLibrary.h"

#include "engine/library/SharedLibrary.h"

namespace lk {

Result<SdlImageApi> loadSdlImageApi(const std::string& soname) {
    return loadFunctionTable<SdlImageApi>(
        soname, "pictures need SDL2_image (Debian package libsdl2-image-2.0-0)",
        [](const SharedLibrary& lib, SdlImageApi& api) {
            return SharedLibrary::firstFailure({
                lib.bind(api.Init, "IMG_Init"),
                lib.bind(api.Load_RW, "IMG_Load_RW"),
                lib.bind(api.SavePNG, "IMG_SavePNG"),
                lib.bind(api.SavePNG_RW, "IMG_SavePNG_RW"),
            });
        });
}

const Result<SdlImageApi>& sdlImageLibrary() {
    // Never destroyed: objects that outlive it in static storage still call it on their way out.
    static const auto* library = [] {
        auto* loaded = new Result<SdlImageApi>(loadSdlImageApi(kSdlImageSoname));
        if (*loaded) {
            // Starts the decoders now rather than inside the first decode.
            (*loaded)->Init(IMG_INIT_PNG | IMG_INIT_JPG);
        }
        return loaded;
    }();
    return *library;
}

} // namespace lk
