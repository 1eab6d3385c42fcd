#pragma once
// Replay files: scripted input at given frames, for tests, demos and bug reports.
//
//     # frame  event
//     12 key down F8
//     12 key up F8
//     20 mouse move 540 960
//     20 mouse down left
//     21 mouse up left
//     22 mouse wheel 0 -3       (three steps towards the user: scrolls down)
//     30 click 540 960          (move and press in frame 30, release in frame 31)
//     40 touch began 0 100 200  (finger 0 at x 100, y 200)
//     41 touch moved 0 120 200
//     42 touch ended 0 120 200
//     50 text "hello"
//     60 quit
//
// Frame 1 is the first frame a player runs; frames never go down. Positions are screen pixels,
// origin at the bottom left. The format is described in docs/replay-files.md.

#include "engine/input/Input.h"
#include "engine/text/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Player;

struct ReplayEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        Touch,
        Text,
        Quit
    };
    std::int64_t frame = 1;
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    MouseButton button = MouseButton::Left;
    Vec2 position; // pixels; wheel steps for MouseWheel
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
};

// Parses a replay file's text; an error names `source`, the line and what is wrong.
Result<std::vector<ReplayEvent>> parseReplay(std::string_view text, std::string_view source);

// Feeds a replay into a player's input, frame by frame, from the Input phase of each frame.
class ReplayPlayer {
public:
    ReplayPlayer(Player& player, std::vector<ReplayEvent> events);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // True once every event has been fed.
    bool finished() const { return next_ >= events_.size(); }

private:
    void feed();

    Player& player_;
    std::vector<ReplayEvent> events_;
    std::size_t next_ = 0;
    std::uint64_t hook_ = 0;
};

} // namespace lk
