/*
 * Opens an SDL window with a renderer, then serves each frame by passing queued events to the
 * player and drawing the result. Opening builds in dependency order: video, window, renderer,
 * drawer. The destructor takes them down in reverse, and it also cleans up when opening stops
 * half-way.
 */
#include "engine/present/sdl/WindowPresenter.h"

#include "engine/present/sdl/SdlEvents.h"

#include <SDL.h>

namespace lk {

Result<std::unique_ptr<WindowPresenter>> WindowPresenter::open(const WindowOptions& options) {
    auto video = SdlVideo::start();
    if (!video) {
        return Error{video.error()};
    }
    std::unique_ptr<WindowPresenter> p(new WindowPresenter());
    p->video_ = std::move(*video);
    p->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, SDL_WINDOW_RESIZABLE);
    if (p->window_ == nullptr) {
        // The SDL message is copied into the error before p is destroyed on return.
        return Error{std::string("the window could not be opened (SDL: ") + SDL_GetError() + ")"};
    }
    if (options.allowHardware) {
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED);
    }
    // Reached with null both when hardware was not allowed and when creating that renderer failed.
    if (p->renderer_ == nullptr) {
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (p->renderer_ == nullptr) {
        return Error{std::string("the window has no renderer (SDL: ") + SDL_GetError() + ")"};
    }
    // Zeroed first, so a failed query reads as no hardware and the name "?".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(p->renderer_, &info);
    p->hardware_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    p->name_ = std::string("window (") + (info.name != nullptr ? info.name : "?") + ")";
    int w = 0;
    int h = 0;
    // The size is asked of the renderer, as its output may differ in pixels from the requested
    // window size.
    SDL_GetRendererOutputSize(p->renderer_, &w, &h);
    p->size_ = {w, h};
    if (app::Application* a = app::Application::current()) {
        a->setScreenSize(p->size_);
    }
    p->drawer_ = std::make_unique<FrameDrawer>(p->renderer_, options.fonts);
    SDL_StartTextInput();
    return p;
}

// The video_ member is released after this body has run, so SDL's video is still up while the
// window is destroyed.
WindowPresenter::~WindowPresenter() {
    drawer_.reset(); // its textures belong to the renderer
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
}

void WindowPresenter::pollEvents(Player& player) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        applySdlEvent(e, player, size_);
    }
}

void WindowPresenter::drawFrame() {
    drawer_->draw(size_);
    SDL_RenderPresent(renderer_);
}

} // namespace lk
