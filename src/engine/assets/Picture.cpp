/*
 * Turns PNG or JPEG bytes held in memory into tightly packed RGBA pixels, and writes such pixels
 * back out as a PNG file. Decoding first reads the size from the header by hand, so a wrong kind
 * of file or an unsupported size is refused before the image library is asked for. The data then
 * passes through two SDL surfaces, the decoder's own and an RGBA conversion, and is copied row by
 * row into the result. Saving wraps the caller's pixels in a surface without copying them.
 */
#include "engine/assets/Picture.h"

#include "engine/assets/SdlImageLibrary.h"

#include <SDL.h>
#include <cstring>
#include <fmt/format.h>
#include <memory>

namespace lk {

namespace {

// The caller guarantees that at + count lies within the bytes and that count is at most 4. The
// cast to an unsigned byte keeps 0x89 from being sign-extended where char is signed. The bytes 01
// 02 give 0x0102, or 258.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return v;
}

// C4, C8 and CC lie inside the range but start no frame: they mark Huffman tables, a reserved code
// and arithmetic coding conditions, so no size follows them.
bool isJpegFrameMarker(std::uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

Result<PictureSize> jpegSize(std::string_view bytes) {
    std::size_t i = 2;
    while (i + 1 < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[i]) != 0xFF) {
            return makeError("not a valid JPEG file (bad segment marker)");
        }
        // A marker may be preceded by several FF fill bytes; skipping the run leaves i on the
        // marker code itself.
        while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) == 0xFF) {
            ++i;
        }
        if (i >= bytes.size()) {
            break;
        }
        auto marker = static_cast<std::uint8_t>(bytes[i]);
        // These markers stand alone without a length field, so just the code byte is stepped over.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++i;
            continue;
        }
        if (marker == 0xD9 || i + 2 >= bytes.size()) {
            break;
        }
        std::uint32_t length = bigEndian(bytes, i + 1, 2);
        if (length < 2) {
            return makeError("not a valid JPEG file (bad segment length)");
        }
        if (isJpegFrameMarker(marker)) {
            if (i + 7 >= bytes.size()) {
                break;
            }
            // Counted from the marker code, the length takes i + 1 and i + 2 and the sample
            // precision i + 3; height is stored before width, hence the order of the reads.
            return PictureSize{static_cast<int>(bigEndian(bytes, i + 6, 2)),
                               static_cast<int>(bigEndian(bytes, i + 4, 2))};
        }
        // The length counts its own two bytes but not the marker. With the code at i = 3 and a
        // length of 16, i becomes 20, where the next FF is expected.
        i += 1 + length;
    }
    return makeError("not a valid JPEG file (no frame header)");
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

} // namespace

Result<PictureSize> readPictureSize(std::string_view bytes) {
    constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.starts_with(kPngSignature)) {
        // After the 8 signature bytes come 4 of chunk length, so the chunk name sits at 12, the
        // width at 16 and the height at 20, which takes 24 bytes in all.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
            return makeError("not a valid PNG file (no header chunk)");
        }
        std::uint32_t w = bigEndian(bytes, 16, 4);
        std::uint32_t h = bigEndian(bytes, 20, 4);
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
            return makeError("not a valid PNG file (bad size)");
        }
        return PictureSize{static_cast<int>(w), static_cast<int>(h)};
    }
    if (bytes.size() >= 3 && static_cast<std::uint8_t>(bytes[0]) == 0xFF &&
        static_cast<std::uint8_t>(bytes[1]) == 0xD8) {
        return jpegSize(bytes);
    }
    return makeError("not a PNG or JPEG file");
}

Result<Picture> decodePicture(std::string_view bytes) {
    Result<PictureSize> size = readPictureSize(bytes);
    if (!size) {
        return makeError(size.error());
    }
    if (size->width <= 0 || size->height <= 0 || size->width > kMaxPictureSide ||
        size->height > kMaxPictureSide) {
        return makeError(fmt::format("the picture is {}x{}; sides from 1 to {} are supported",
                                     size->width, size->height, kMaxPictureSide));
    }
    const Result<SdlImageApi>& image = sdlImageLibrary();
    if (!image) {
        return makeError("cannot decode the picture: " + image.error());
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return makeError(fmt::format("cannot read the picture: {}", SDL_GetError()));
    }
    // The 1 makes the loader close rw itself, on failure too, so it must not be closed here.
    SurfacePtr decoded(image->Load_RW(rw, 1));
    if (!decoded) {
        return makeError(fmt::format("cannot decode the picture: {}", IMG_GetError()));
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return makeError(fmt::format("cannot convert the picture to RGBA: {}", SDL_GetError()));
    }
    Picture out;
    out.width = rgba->w;
    out.height = rgba->h;
    if (out.width <= 0 || out.height <= 0 || out.width > kMaxPictureSide ||
        out.height > kMaxPictureSide) {
        return makeError("the decoded picture has an unsupported size");
    }
    const auto rowBytes = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(rowBytes * static_cast<std::size_t>(out.height));
    bool locked = SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) == 0;
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // A surface row may be longer than its pixels: the source advances by pitch and the result by
    // rowBytes, which drops the padding.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y),
                    rowBytes);
    }
    if (locked) {
        SDL_UnlockSurface(rgba.get());
    }
    return out;
}

Result<void> savePicturePng(const Picture& picture, const std::filesystem::path& file) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height) * 4) {
        return makeError("the picture's pixels do not match its size");
    }
    const Result<SdlImageApi>& image = sdlImageLibrary();
    if (!image) {
        return makeError("could not write " + file.string() + ": " + image.error());
    }
    // The surface borrows the vector's memory, so the picture must stay unchanged until the file
    // is written; freeing the surface leaves the pixels alone.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return makeError(std::string("no surface for the picture (SDL: ") + SDL_GetError() + ")");
    }
    // The suffix is appended to the full name, "a.png" giving "a.png.tmp" in the same folder, so
    // the rename stays within one file system and a failed write leaves an existing file as it
    // was.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    if (image->SavePNG(surface.get(), temporary.string().c_str()) != 0) {
        std::string reason = IMG_GetError();
        std::filesystem::remove(temporary, ec);
        return makeError("could not write " + file.string() + ": " + reason);
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return makeError("could not write " + file.string() + ": " + ec.message());
    }
    return {};
}

} // namespace lk
