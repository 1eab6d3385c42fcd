#include "engine/assets/SdlImageLibrary.h"

#include "engine/library/SharedLibrary.h"

namespace lk {

Result<SdlImageApi> loadSdlImageApi(const std::string& soname) {
    Result<SharedLibrary> lib = SharedLibrary::open(soname);
    if (!lib) {
        return makeError("pictures need SDL2_image (Debian package libsdl2-image-2.0-0): " +
                         lib.error());
    }
    SdlImageApi api;
    Result<void> bound = SharedLibrary::firstFailure({
        lib->bind(api.Init, "IMG_Init"),
        lib->bind(api.Load_RW, "IMG_Load_RW"),
        lib->bind(api.SavePNG, "IMG_SavePNG"),
        lib->bind(api.SavePNG_RW, "IMG_SavePNG_RW"),
    });
    if (!bound) {
        return makeError("pictures need SDL2_image: " + bound.error());
    }
    return api;
}

const Result<SdlImageApi>& sdlImageLibrary() {
    static const Result<SdlImageApi> library = [] {
        Result<SdlImageApi> loaded = loadSdlImageApi(kSdlImageSoname);
        if (loaded) {
            // Starts the decoders now rather than inside the first decode.
            loaded->Init(IMG_INIT_PNG | IMG_INIT_JPG);
        }
        return loaded;
    }();
    return library;
}

} // namespace lk
