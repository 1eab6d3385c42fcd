#pragma once
// A decoded picture: RGBA8 pixels, rows from top to bottom, no padding.

#include "engine/text/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace lk {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

// The largest width or height decodePicture accepts; bigger pictures are refused before any
// pixel memory is taken, so a hostile header cannot ask for gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// Decodes a PNG or JPEG file's bytes (SDL2_image, from memory). Safe on any thread.
Result<Picture> decodePicture(std::string_view bytes);

// The width and height stated in a PNG or JPEG header, without decoding; an error for other
// bytes.
struct PictureSize {
    int width = 0;
    int height = 0;
};
Result<PictureSize> readPictureSize(std::string_view bytes);

// Writes the picture as a PNG file (through a temporary file renamed into place).
Result<void> savePicturePng(const Picture& picture, const std::filesystem::path& file);

} // namespace lk
