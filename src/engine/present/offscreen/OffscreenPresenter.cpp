#include "engine/present/offscreen/OffscreenPresenter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <string>
#include <system_error>

namespace lk {

Result<std::unique_ptr<OffscreenPresenter>> OffscreenPresenter::create(app::ScreenSize size,
                                                                       FontFiles fonts) {
    if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384) {
        return Error{"an off-screen target must be 1 to 16384 pixels each way, not " +
                     std::to_string(size.width) + "x" + std::to_string(size.height)};
    }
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

Result<void> OffscreenPresenter::savePng(const std::filesystem::path& file) const {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (IMG_SavePNG(surface_, temporary.string().c_str()) != 0) {
        std::string reason = IMG_GetError();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Error{"could not write " + file.string() + ": " + reason};
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Error{"could not write " + file.string() + ": " + ec.message()};
    }
    return {};
}

Color32 OffscreenPresenter::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) {
        return {0, 0, 0, 0};
    }
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, sizeof value);
    Color32 c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace lk
