#pragma once
// What `lumenkite run` and `lumenkite edit` share to put frames somewhere: the --size text, the
// presenter the options ask for (a window, an off-screen target for --screenshot, or none), and
// the frame loop.

#include "engine/app/Application.h"
#include "engine/input/Replay.h"
#include "engine/player/Player.h"
#include "engine/present/Presenter.h"
#include "engine/text/Result.h"

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lumenkite::host {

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
