#pragma once
// The error screen: a failure the game's programmer must see, drawn over the running frame by
// every presenter that draws (window and off-screen), so a screenshot shows it too.
//
// It shows a title, the message, where it happened (file:line) and the traceback on a dark
// panel over the whole screen. Escape closes it; the frame behind goes on running all the
// while. A new report replaces the shown one and opens the overlay again; the same report
// again (an error that repeats every frame) leaves a closed overlay closed.
//
// One overlay per process, like the screen it covers. Main thread only.

#include "engine/app/Application.h"
#include "engine/present/DrawList.h"

#include <string>

namespace lk {

class Input;

struct ErrorReport {
    std::string title;     // "Script error"
    std::string message;   // the first line of the error
    std::string location;  // "Assets/LuaScripts/MainLogic.lua:12", or empty when unknown
    std::string traceback; // the rest: one stack frame per line
    bool operator==(const ErrorReport&) const = default;
};

class ErrorOverlay {
public:
    static ErrorOverlay& get();

    void show(ErrorReport report);
    void dismiss();
    bool visible() const { return visible_; }
    const ErrorReport& report() const { return report_; }

    // Closes the overlay when Escape went down this frame.
    void handleInput(const Input& input);
    // Draws the overlay over what `out` holds so far, when it is shown.
    void appendTo(app::ScreenSize screen, DrawList& out) const;

private:
    ErrorReport report_;
    bool visible_ = false;
};

// The panel's colour, for tests that look for it.
inline constexpr Color32 kErrorOverlayColor{64, 8, 16, 235};

} // namespace lk
