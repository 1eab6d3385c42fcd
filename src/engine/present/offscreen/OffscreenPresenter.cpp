/*
 * Renders frames into a memory surface through SDL's software renderer and hands the result out as
 * single pixels or a PNG. create() builds the chain in order, surface, then the renderer that
 * draws into it, then the FrameDrawer that uses the renderer, and the destructor takes it down in
 * reverse. drawFrame() fills the surface, which pixel() and savePng() then read directly, so both
 * show the last flushed frame.
 */
#include "engine/present/offscreen/OffscreenPresenter.h"

#include "engine/assets/SdlImageLibrary.h"
#include "engine/filesystem/FileIO.h"

#include <SDL.h>
#include <cstring>
#include <string>
#include <system_error>

namespace lk {

Result<std::unique_ptr<OffscreenPresenter>> OffscreenPresenter::create(app::ScreenSize size,
                                                                       FontFiles fonts) {
    if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384) {
        return Error{"an off-screen target must be 1 to 16384 pixels each way, not " +
                     std::to_string(size.width) + "x" + std::to_string(size.height)};
    }
    // The object exists before its parts, so an early return below runs the destructor, which
    // frees what was made so far; this is why the destructor checks each pointer for null.
    std::unique_ptr<OffscreenPresenter> p(new OffscreenPresenter());
    p->size_ = size;
    p->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (p->surface_ == nullptr) {
        return Error{std::string("no off-screen surface (SDL: ") + SDL_GetError() + ")"};
    }
    p->renderer_ = SDL_CreateSoftwareRenderer(p->surface_);
    if (p->renderer_ == nullptr) {
        return Error{std::string("no software renderer (SDL: ") + SDL_GetError() + ")"};
    }
    p->drawer_ = std::make_unique<FrameDrawer>(p->renderer_, std::move(fonts));
    return p;
}

OffscreenPresenter::~OffscreenPresenter() {
    drawer_.reset(); // its textures belong to the renderer
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

void OffscreenPresenter::drawFrame() {
    drawer_->draw(size_);
    SDL_RenderFlush(renderer_); // SDL queues drawing until asked
}

namespace {

// An SDL stream that collects what is written to it, so a picture can be encoded in memory and
// then written to its file with one atomic replacement.
struct MemoryStream {
    std::string bytes;
    std::size_t at = 0;
};

// Gives SDL a stream whose callbacks work on the caller's MemoryStream. The stream only borrows it
// through data1, so the MemoryStream must outlive the returned object. Null when SDL cannot
// allocate one.
SDL_RWops* openMemoryStream(MemoryStream& stream) {
    SDL_RWops* ops = SDL_AllocRW();
    if (ops == nullptr) {
        return nullptr;
    }
    ops->hidden.unknown.data1 = &stream;
    ops->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes.size());
    };
    ops->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at)
                                              : static_cast<Sint64>(m->bytes.size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start");
        }
        m->at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(m->at);
    };
    // Write-only: a read reports zero objects.
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
        std::size_t n = size * count;
        // The buffer grows only when the write passes its end, so seeking back and writing patches
        // bytes in place. With 100 bytes held, 4 bytes written at 8 leave the size at 100, while 4
        // written at 100 make it 104.
        if (m->bytes.size() < m->at + n) {
            m->bytes.resize(m->at + n);
        }
        std::memcpy(m->bytes.data() + m->at, data, n);
        m->at += n;
        return count;
    };
    // Frees only the stream object; the collected bytes stay with the MemoryStream.
    ops->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return ops;
}

} // namespace

Result<void> OffscreenPresenter::savePng(const std::filesystem::path& file) const {
    // Encoded in memory first: the old file is replaced only by a complete new one, and a disk
    // that fills up part-way is reported instead of leaving a cut-off picture.
    const Result<SdlImageApi>& image = sdlImageLibrary();
    if (!image) {
        return Error{"could not write " + file.string() + ": " + image.error()};
    }
    MemoryStream png;
    SDL_RWops* stream = openMemoryStream(png);
    // With freedst set, the encoder closes the stream itself, so it must not be closed or used
    // again here. The bytes remain in png for the file write below.
    if (stream == nullptr || image->SavePNG_RW(surface_, stream, /*freedst=*/1) != 0) {
        return Error{"could not write " + file.string() + ": " + IMG_GetError()};
    }
    if (Result<void> written = fs::writeFileAtomic(file, png.bytes); !written) {
        return Error{"could not write " + file.string() + ": " + written.error()};
    }
    return {};
}

Color32 OffscreenPresenter::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) {
        return {0, 0, 0, 0};
    }
    // Rows are pitch bytes apart, which may be more than width * 4, so the row offset must come
    // from pitch. Within a row each pixel takes 4 bytes: x = 3 starts at byte 12.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, sizeof value);
    Color32 c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace lk
