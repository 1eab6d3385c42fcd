/*
 * Turns the text of a Lua error into its parts, keeps the count and the first failure, and thins
 * out repeated log lines. report drives it all: it parses the text, updates the overlay, then
 * looks the error up in seen_ to decide between a full log entry and a counted repeat. No timer
 * runs, so owed repeats are written only by a later report of the same error or by flush. Call
 * flush before reset, which drops them.
 */
#include "script/bridge/ScriptErrors.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/present/ErrorOverlay.h"
#include "script/bridge/LuaWatchdog.h"

#include <chrono>
#include <regex>

namespace lumenkite::lua {

namespace {

constexpr std::string_view kTracebackHeader = "stack traceback:";
// "FILE:LINE: rest" as Lua writes positions; FILE may be [string "chunk"], never [C].
const std::regex& positionPattern() {
    // Group 1 is the place with its line, group 3 the rest: "Game.lua:12: boom" gives
    // "Game.lua:12" and "boom". The space after the colon is optional because trimming removes it
    // when the message is empty.
    static const std::regex pattern(R"(^((?:\[string "[^"]*"\]|[^\s\[][^:]*):(\d+)):\s?(.*)$)");
    return pattern;
}

std::string trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    // Blank input must stop here, since substr with npos as its start would throw.
    if (b == std::string_view::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

std::string ScriptFailure::headline() const {
    return location.empty() ? message : location + ": " + message;
}

ScriptFailure parseScriptFailure(std::string_view text) {
    ScriptFailure failure;
    std::string_view head = text;
    std::size_t trace = text.find(kTracebackHeader);
    if (trace != std::string_view::npos) {
        head = text.substr(0, trace);
        std::string_view frames = text.substr(trace + kTracebackHeader.size());
        std::string lines;
        std::size_t start = 0;
        while (start < frames.size()) {
            std::size_t end = frames.find('\n', start);
            // On the last line end is npos; the count is then huge and substr cuts it to what
            // remains.
            std::string line = trimmed(frames.substr(start, end - start));
            if (!line.empty()) {
                lines += (lines.empty() ? "" : "\n") + line;
            }
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        failure.traceback = std::move(lines);
    }
    // Only the first line of a message is kept here; report still logs the whole text.
    std::string firstLine = trimmed(head.substr(0, head.find('\n')));
    std::smatch match;
    if (std::regex_match(firstLine, match, positionPattern())) {
        failure.location = match[1];
        failure.message = match[3];
    } else {
        failure.message = firstLine;
        // A failure raised by the host (a bad argument) names no place: take the first frame of
        // the scripts in the traceback.
        std::size_t start = 0;
        const std::string& frames = failure.traceback;
        while (start < frames.size()) {
            std::size_t end = frames.find('\n', start);
            std::string line = frames.substr(start, end == std::string::npos ? end : end - start);
            // With the frames "[C]: in function 'f'" and "Game.lua:7: in function 'update'", the
            // first does not match and the location becomes "Game.lua:7".
            if (std::regex_match(line, match, positionPattern())) {
                failure.location = match[1];
                break;
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    if (failure.message.empty()) {
        failure.message = "(no message)";
    }
    return failure;
}

ScriptErrors& ScriptErrors::get() {
    static ScriptErrors errors;
    return errors;
}

// A clock that was set wins, then the running player's time, then the system's steady clock.
// Callers use only differences between readings, so the starting point does not matter.
double ScriptErrors::now() const {
    if (clock_) {
        return clock_();
    }
    if (lk::Player* player = lk::Player::current()) {
        return player->time().realtimeSinceStartup();
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ScriptErrors::report(std::string_view what, std::string_view text) {
    if (scriptStopRequested()) {
        // The host was asked to stop (SIGINT, SIGTERM) and the watchdog ended a script that was
        // running: logged, but the user's stop is not counted as the game's failure.
        lk::log::error("{}: {}", what, text);
        return;
    }
    ++count_;
    ScriptFailure failure = parseScriptFailure(text);
    if (!first_) {
        first_ = failure;
    }
    lk::ErrorOverlay::get().show(
        {"Script error", failure.message, failure.location, failure.traceback});

    // The newline lets writeRepeats split the text off again, so `what` must not contain one. The
    // traceback is part of the key: the same message reached by another call path is a separate
    // error.
    std::string key = std::string(what) + '\n' + std::string(text);
    double t = now();
    auto it = seen_.find(key);
    if (it == seen_.end()) {
        lk::log::error("{}: {}", what, text);
        // The first occurrence is logged in full above, so its repeat count starts at 0.
        seen_.emplace(key, Repeats{t, 0});
        lastLogged_ = key;
        return;
    }
    Repeats& repeats = it->second;
    ++repeats.count;
    // First seen at 10.0 and repeated at 10.2, 10.6 and 11.0, an error gets one line saying 3
    // times, written at 11.0, where the next window starts.
    if (t - repeats.windowStart >= 1.0) {
        writeRepeats(key, repeats);
        repeats.windowStart = t;
    }
}

void ScriptErrors::writeRepeats(const std::string& key, Repeats& repeats) {
    // flush passes every known error, including those with nothing owed.
    if (repeats.count == 0) {
        return;
    }
    std::string line = fmt::format("(repeated {} times in the last second)", repeats.count);
    if (lastLogged_ != key) {
        // Another error came in between: say which one repeated.
        ScriptFailure failure = parseScriptFailure(key.substr(key.find('\n') + 1));
        line = failure.headline() + " " + line;
    }
    lk::log::error(line);
    lastLogged_ = key;
    // Cleared once written, so a later report or flush does not count these repeats again.
    repeats.count = 0;
}

void ScriptErrors::flush() {
    for (auto& [key, repeats] : seen_) {
        writeRepeats(key, repeats);
    }
}

// The clock set by setClock stays. With seen_ empty, the next occurrence of an old error is logged
// in full again.
void ScriptErrors::reset() {
    count_ = 0;
    first_.reset();
    seen_.clear();
    lastLogged_.clear();
}

std::string ScriptErrors::summary() const {
    if (count_ == 0 || !first_) {
        return {};
    }
    return fmt::format("{} script error(s); first: {}", count_, first_->headline());
}

} // namespace lumenkite::lua
