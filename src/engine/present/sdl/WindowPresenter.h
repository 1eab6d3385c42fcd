#pragma once
// An SDL2 window showing the frame. It uses a hardware renderer when the system has one and
// falls back to SDL's software renderer otherwise; it feeds the window's events into the player
// (SdlEvents.h) and sets the application's screen size to the window's size.

#include "engine/app/Application.h"
#include "engine/present/Presenter.h"
#include "engine/present/sdl/FrameDrawer.h"
#include "engine/present/sdl/SdlLibrary.h"

#include <memory>
#include <string>

namespace lk {

struct WindowOptions {
    std::string title = "Lumenkite";
    app::ScreenSize size{1280, 720};
    // False asks for the software renderer even where a hardware one exists.
    bool allowHardware = true;
    FontFiles fonts = FontFiles::system();
};

class WindowPresenter : public Presenter {
public:
    // Fails, with SDL's reason, when there is no display or no window can be made.
    static Result<std::unique_ptr<WindowPresenter>> open(const WindowOptions& options);
    ~WindowPresenter() override;

    std::string_view name() const override { return name_; }
    void pollEvents(Player& player) override;
    void drawFrame() override;

    bool hardware() const { return hardware_; }
    app::ScreenSize size() const { return size_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    FrameDrawer& drawer() { return *drawer_; }

private:
    WindowPresenter() = default;

    std::unique_ptr<SdlVideo> video_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;
    app::ScreenSize size_;
    bool hardware_ = false;
    std::string name_;
};

} // namespace lk
