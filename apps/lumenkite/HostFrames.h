#pragma once
// What `lumenkite run` and `lumenkite edit` share to put frames somewhere: their frame options
// (--frames, --fixed-dt, --input, --screenshot, --size, --log-level), the presenter the options
// ask for (a window, an off-screen target for --screenshot, or none), and the frame loop.

#include "engine/app/Application.h"
#include "engine/input/Replay.h"
#include "engine/player/Player.h"
#include "engine/present/Presenter.h"
#include "engine/text/Result.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lumenkite::host {

struct FrameOptions {
    std::int64_t frames = 0;
    double fixedDt = 0;
    std::string inputFile;
    bool window = false;
    std::string screenshot;
    std::string size;
    std::string logLevel = "info";
    // Frames a --screenshot run takes unless --frames says otherwise.
    std::int64_t screenshotFrames = 60;
};

// What the shared options' help says that differs between the commands.
struct FrameOptionHelp {
    std::string inputs;      // what a replay feeds in: "keys, clicks and touches"
    std::string untilWhat;   // what ends a run of --frames 0: "interrupted"
    std::string defaultSize; // the screen size without --size: "the platform's"
};

// Declares the shared options on `cmd`.
void addFrameOptions(CLI::App& cmd, FrameOptions& options, const FrameOptionHelp& help);

// Checks the shared options (log level, the screenshot's path, --window with --screenshot) and
// gives a screenshot run its frame count and 60 Hz clock; applies the log level. The error is
// the message for the user.
lk::Result<void> prepareFrameOptions(FrameOptions& options);

// Sets the screen size --size names (nothing when it is empty); an error for a bad size.
lk::Result<void> applyScreenSize(const FrameOptions& options, lk::app::Application& app);

// "WxH" with both sides from 1 to 16384.
std::optional<lk::app::ScreenSize> parseScreenSize(const std::string& text);

// A window titled `title` when `window`, else an off-screen target when `screenshot` names a
// file, else the headless presenter. An error says what failed and what to use instead.
lk::Result<std::unique_ptr<lk::Presenter>> openPresenter(bool window, const std::string& screenshot,
                                                         const lk::app::Application& app,
                                                         const std::string& title);

// Sets the lowest log level shown from "info", "warning" or "error"; false for anything else.
bool setLogLevel(const std::string& level);

// The replay file `file` feeding `player`, or none when `file` is empty; an error names the
// file, the line and what is wrong.
lk::Result<std::unique_ptr<lk::ReplayPlayer>> loadReplay(lk::Player& player,
                                                         const std::string& file);

// Writes the last frame of the off-screen `presenter` to `file` and logs it.
lk::Result<void> saveScreenshot(lk::Presenter& presenter, const std::string& file);

// Steps `player` `frames` times (0: until a quit is requested), stopping early once `stop` is
// set (the command's signal handler sets it). On the real clock (`simulatedClock` false) a frame
// takes at least 1/60 s, so a headless run does not spin.
void runFrames(lk::Player& player, std::int64_t frames, bool simulatedClock,
               const volatile std::sig_atomic_t& stop);

} // namespace lumenkite::host
