/*
 * Turns the shared frame options into a running player. The command declares the options, has them
 * checked and completed after parsing, and applies the screen size before a presenter is opened,
 * since the presenter takes its size from the application. The frame loop then steps the player
 * until a count, a signal or a quit request ends it, and a screenshot is saved from the presenter
 * afterwards. Errors travel back as results whose text is meant for the user.
 */
#include "HostFrames.h"

#include "CliConventions.h"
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
    // Exactly three conversions must succeed: "1600x900" gives 3, "1600x" gives 2, and "1600x900p"
    // gives 4 because the last character lands in extra.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
        w < 1 || h < 1 || w > 16384 || h > 16384) {
        return std::nullopt;
    }
    return lk::app::ScreenSize{w, h};
}

// The options are bound by reference and must outlive the parse. Values already set in them are
// what the help shows as defaults, so a command sets its own before calling this.
void addFrameOptions(CLI::App& cmd, FrameOptions& options, const FrameOptionHelp& help) {
    cmd.add_option("--frames", options.frames,
                   "Frames to run, then stop (0: until " + help.untilWhat + ")")
        ->check(cli::wholeNumber(0, 1'000'000'000'000))
        ->capture_default_str();
    cmd.add_option("--fixed-dt", options.fixedDt,
                   "Run on a simulated clock advancing this many seconds per frame (0: real time)")
        ->check(cli::nonNegativeNumber())
        ->capture_default_str();
    cmd.add_option("--input", options.inputFile,
                   "Replay file of " + help.inputs +
                       " to feed in at given frames (see docs/replay-files.md)");
    cmd.add_option("--screenshot", options.screenshot,
                   "Draw off-screen (no display needed) and write the last frame to this PNG "
                   "file; --frames defaults to " +
                       std::to_string(options.screenshotFrames) + " and --fixed-dt to 1/60 s");
    cmd.add_option("--size", options.size,
                   "Screen size in pixels as WIDTHxHEIGHT (default: " + help.defaultSize + ")");
    cmd.add_option("--log-level", options.logLevel, "Lowest level shown: info, warning, error")
        ->capture_default_str();
}

lk::Result<void> prepareFrameOptions(FrameOptions& options) {
    if (options.window && !options.screenshot.empty()) {
        return lk::Error{"--window and --screenshot exclude each other"};
    }
    if (!options.screenshot.empty()) {
        if (std::string problem = cli::outputPathProblem(options.screenshot); !problem.empty()) {
            return lk::Error{"--screenshot: " + problem};
        }
        // A count of 0 would run without end and leave no last frame to write, so it becomes the
        // screenshot default; --frames 5 stays 5. The step is treated alike, with 0 becoming 1/60
        // s.
        options.frames = options.frames > 0 ? options.frames : options.screenshotFrames;
        options.fixedDt = options.fixedDt > 0 ? options.fixedDt : 1.0 / 60;
    }
    // Done last, so options refused above leave the log level unchanged.
    if (!setLogLevel(options.logLevel)) {
        return lk::Error{"--log-level must be info, warning or error, not '" + options.logLevel +
                         "'"};
    }
    return {};
}

lk::Result<void> applyScreenSize(const FrameOptions& options, lk::app::Application& app) {
    // Without --size the application keeps the size it has, which lets a command set its own
    // default beforehand.
    if (options.size.empty()) {
        return {};
    }
    std::optional<lk::app::ScreenSize> size = parseScreenSize(options.size);
    if (!size) {
        return lk::Error{"--size must be WIDTHxHEIGHT in pixels (1 to 16384), not '" +
                         options.size + "'"};
    }
    app.setScreenSize(*size);
    return {};
}

lk::Result<std::unique_ptr<lk::Presenter>> openPresenter(bool window, const std::string& screenshot,
                                                         const lk::app::Application& app,
                                                         const std::string& title) {
    // The window is tried first and wins if both are asked for; prepareFrameOptions rules that
    // pair out beforehand.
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
        // Names are matched exactly, so "Info" is refused, and the current level stays as it was.
        return false;
    }
    return true;
}

lk::Result<std::unique_ptr<lk::ReplayPlayer>> loadReplay(lk::Player& player,
                                                         const std::string& file) {
    if (file.empty()) {
        // A null pointer inside a successful result means "no replay", so callers test the result
        // for errors and the pointer before using it.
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
    // The cast is not checked at run time: the caller must pass the presenter that openPresenter
    // made for a screenshot without a window.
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
    // All three conditions are tested before a step, so a stop or quit during a frame lets that
    // frame finish.
    for (std::int64_t i = 0; (frames == 0 || i < frames) && stop == 0 && !player.quitRequested();
         ++i) {
        player.step();
        if (!simulatedClock) {
            // Deadlines advance by a fixed period from the start rather than from the end of each
            // step, so small delays do not add up. If the first step takes 40 ms, the deadlines at
            // about 16.7 and 33.3 ms have passed and the next frame follows without a wait; a
            // quick third one then sleeps until about 50 ms. A simulated clock skips the wait and
            // runs as fast as it can.
            next += framePeriod;
            std::this_thread::sleep_until(next);
        }
    }
}

} // namespace lumenkite::host
