#pragma once
// Every failure of the game's scripts passes through here: an error in the entry script, in a
// per-frame call, a callback, a coroutine or a reload.
//
// Each failure is counted (a run that had any ends with exit status 1 and the summary line), is
// shown on the error overlay (engine/present/ErrorOverlay.h), and is logged. An error that
// repeats (the same text from the same place, typically every frame) is logged once with its
// traceback, then as one line "(repeated N times in the last second)" per second instead of
// sixty full tracebacks a second.
//
// Main thread only, like everything that runs scripts.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lumenkite::lua {

// A Lua error text taken apart: "Assets/LuaScripts/Game.lua:12: boom\nstack traceback:\n...".
struct ScriptFailure {
    std::string message;   // the first line, without its "FILE:LINE: " prefix
    std::string location;  // "FILE:LINE" of the error, else of the first script frame; or empty
    std::string traceback; // the stack frames, one per line (without "stack traceback:")

    // "FILE:LINE: message", or the message alone when no place is known.
    std::string headline() const;
};

ScriptFailure parseScriptFailure(std::string_view text);

class ScriptErrors {
public:
    static ScriptErrors& get();

    // Counts, shows and logs one failure: `what` says what failed ("LuaMgr: the entry script
    // failed"), `text` is the Lua error with its traceback.
    void report(std::string_view what, std::string_view text);

    // Failures reported since the start (or the last reset).
    std::size_t count() const { return count_; }
    const std::optional<ScriptFailure>& first() const { return first_; }
    // "N script error(s); first: FILE:LINE: message"; empty when there was none.
    std::string summary() const;

    // Writes the repeat lines still owed (at the end of a run).
    void flush();
    void reset();

    // Seconds on a steady clock, for the once-a-second repeat lines. By default the running
    // player's real time, so a run on a simulated clock repeats exactly.
    using Clock = std::function<double()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    struct Repeats {
        double windowStart = 0;
        std::size_t count = 0; // since windowStart, not yet logged
    };

    double now() const;
    void writeRepeats(const std::string& key, Repeats& repeats);

    std::size_t count_ = 0;
    std::optional<ScriptFailure> first_;
    std::map<std::string, Repeats, std::less<>> seen_; // by what + text
    std::string lastLogged_;                           // key of the last line logged
    Clock clock_;
};

} // namespace lumenkite::lua
