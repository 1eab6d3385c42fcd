#pragma once
// SDL2_image, loaded when the first picture is decoded or written rather than at start: with it
// come the TIFF, WebP, JPEG and PNG codecs and their compression libraries, which a run that
// shows no picture never needs.
//
// Each member is the SDL2_image function of the same name without its "IMG_" prefix.

#include "engine/text/Result.h"

#include <SDL_image.h>
#include <string>

namespace lk {

struct SdlImageApi {
    decltype(&IMG_Init) Init = nullptr;
    decltype(&IMG_Load_RW) Load_RW = nullptr;
    decltype(&IMG_SavePNG) SavePNG = nullptr;
    decltype(&IMG_SavePNG_RW) SavePNG_RW = nullptr;
};

// The soname the process loads.
inline constexpr const char* kSdlImageSoname = "libSDL2_image-2.0.so.0";

// Opens the library `soname` and binds every function above; the error names the library and
// what was missing.
Result<SdlImageApi> loadSdlImageApi(const std::string& soname);

// The process's SDL2_image with its PNG and JPEG decoders started, loaded on the first call
// (from any thread); later calls give the same outcome without trying again.
const Result<SdlImageApi>& sdlImageLibrary();

} // namespace lk
