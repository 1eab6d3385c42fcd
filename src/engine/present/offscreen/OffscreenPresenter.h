#pragma once
// An off-screen target: SDL's software renderer drawing into a surface the size of the screen,
// which can be read pixel by pixel or written to a PNG file. Needs no display.

#include "engine/app/Application.h"
#include "engine/present/Presenter.h"
#include "engine/present/sdl/FrameDrawer.h"

#include <filesystem>
#include <memory>

namespace lk {

class OffscreenPresenter : public Presenter {
public:
    static Result<std::unique_ptr<OffscreenPresenter>>
    create(app::ScreenSize size, FontFiles fonts = FontFiles::system());
    ~OffscreenPresenter() override;

    std::string_view name() const override { return "offscreen"; }
    void pollEvents(Player&) override {}
    void drawFrame() override;

    // Writes the last frame drawn as PNG, through a temporary file renamed into place.
    Result<void> savePng(const std::filesystem::path& file) const;
    // The pixel at (x, y), counted from the top-left corner; transparent black outside.
    Color32 pixel(int x, int y) const;
    app::ScreenSize size() const { return size_; }
    FrameDrawer& drawer() { return *drawer_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    OffscreenPresenter() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;
    app::ScreenSize size_;
};

} // namespace lk
