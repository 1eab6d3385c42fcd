#include "HostFrames.h"

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/present/headless/HeadlessPresenter.h"
#include "engine/present/offscreen/OffscreenPresenter.h"
#include "engine/present/sdl/WindowPresenter.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace lumenkite::host {

std::optional<lk::app::ScreenSize> parseScreenSize(const std::string& text) {
    int w = 0;
    int h = 0;
    char x = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
        w < 1 || h < 1 || w > 16384 || h > 16384) {
        return std::nullopt;
    }
    return lk::app::ScreenSize{w, h};
}

lk::Result<std::unique_ptr<lk::Presenter>> openPresenter(bool window, const std::string& screenshot,
                                                         const lk::app::Application& app,
                                                         const std::string& title) {
    if (window) {
        lk::WindowOptions w;
        w.title = title;
        w.size = app.screenSize();
        auto opened = lk::WindowPresenter::open(w);
        if (!opened) {
            return lk::Error{"--window: " + opened.error() +
                             ". Without a display, use --screenshot FILE to write the last frame "
                             "as PNG, or run headless (without --window)"};
        }
        return std::unique_ptr<lk::Presenter>(std::move(*opened));
    }
    if (!screenshot.empty()) {
        auto target = lk::OffscreenPresenter::create(app.screenSize());
        if (!target) {
            return lk::Error{"--screenshot: " + target.error()};
        }
        return std::unique_ptr<lk::Presenter>(std::move(*target));
    }
    return std::unique_ptr<lk::Presenter>(std::make_unique<lk::HeadlessPresenter>());
}

bool setLogLevel(const std::string& level) {
    if (level == "info") {
        lk::log::setMinimumLevel(lk::log::Level::Info);
    } else if (level == "warning") {
        lk::log::setMinimumLevel(lk::log::Level::Warning);
    } else if (level == "error") {
        lk::log::setMinimumLevel(lk::log::Level::Error);
    } else {
        return false;
    }
    return true;
}

lk::Result<std::unique_ptr<lk::ReplayPlayer>> loadReplay(lk::Player& player,
                                                         const std::string& file) {
    if (file.empty()) {
        return std::unique_ptr<lk::ReplayPlayer>();
    }
    auto text = lk::fs::readFile(file);
    if (!text) {
        return lk::makeError(text.error());
    }
    auto events = lk::parseReplay(*text, file);
    if (!events) {
        return lk::makeError(events.error());
    }
    return std::make_unique<lk::ReplayPlayer>(player, std::move(*events));
}

lk::Result<void> saveScreenshot(lk::Presenter& presenter, const std::string& file) {
    auto& target = static_cast<lk::OffscreenPresenter&>(presenter);
    if (auto saved = target.savePng(file); !saved) {
        return saved;
    }
    lk::log::info("Wrote the last frame ({}x{}) to {}", target.size().width, target.size().height,
                  file);
    return {};
}

void runFrames(lk::Player& player, std::int64_t frames, bool simulatedClock,
               const volatile std::sig_atomic_t& stop) {
    const auto framePeriod = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; (frames == 0 || i < frames) && stop == 0 && !player.quitRequested();
         ++i) {
        player.step();
        if (!simulatedClock) {
            next += framePeriod;
            std::this_thread::sleep_until(next);
        }
    }
}

} // namespace lumenkite::host
