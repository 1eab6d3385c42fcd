/*
 * Turns the text of an input script into a list of events sorted by frame, then plays that list
 * into a player's input while the player runs. parseReplay cuts the text into lines, splitWords
 * cuts a line into words, and parseLine makes events of them; the first bad line ends the parse
 * with an error and no events. ReplayPlayer takes over the finished list and, called back in the
 * Input phase, passes on the events that are due. It walks the list with one index that moves
 * forward, so it relies on the sort.
 */
#include "engine/input/Replay.h"

#include "engine/player/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace lk {

namespace {

// Splits a line into words; a word in double quotes may hold spaces (\" and \\ inside).
Result<std::vector<std::string>> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so a file with CRLF line ends parses the same
        // although parseReplay cuts at the line feed alone.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word could begin: in 'text a#b' the # stays part of the
        // word, as it does inside quotes.
        if (line[i] == '#') {
            break;
        }
        std::string word;
        // Quotes count only at the start of a word, and the closing one ends it: "a"b gives the
        // two words a and b.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it is, so \n gives the letter n. A
                // backslash that ends the line has nothing to take and stays, and the text is then
                // unclosed.
                if (c == '\\' && i < line.size()) {
                    c = line[i++];
                }
                word += c;
            }
            if (!closed) {
                return makeError("a quoted text is not closed");
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// A finite number that a float can hold: from_chars also reads "nan", "inf" and "infinity",
// and 1e39 would become an infinite float.
std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must reach to the end of the word: 12px is refused, and so is +5, as from_chars
    // takes no plus sign.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(static_cast<float>(v))) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::int64_t> parseInteger(const std::string& s) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

// Reads the last two words of a line as a pair. A word must stand before them, since the error
// quotes w[at - 1]: at is 2 for '30 click 540 960' and 3 for '20 mouse move 540 960'.
Result<Vec2> parsePosition(const std::vector<std::string>& w, std::size_t at) {
    if (w.size() != at + 2) {
        return makeError("expected x and y after '" + w[at - 1] + "'");
    }
    auto x = parseNumber(w[at]);
    auto y = parseNumber(w[at + 1]);
    if (!x || !y) {
        return makeError("x and y must be numbers, not '" + w[at] + "' '" + w[at + 1] + "'");
    }
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

Result<MouseButton> parseButton(const std::string& s) {
    if (s == "left") {
        return MouseButton::Left;
    }
    if (s == "right") {
        return MouseButton::Right;
    }
    if (s == "middle") {
        return MouseButton::Middle;
    }
    return makeError("unknown mouse button '" + s + "' (left, right, middle)");
}

// One line's events (a click gives two).
Result<std::vector<ReplayEvent>> parseLine(const std::vector<std::string>& w) {
    using Kind = ReplayEvent::Kind;
    // w[0] exists because parseReplay skips lines without words.
    auto frame = parseInteger(w[0]);
    if (!frame || *frame < 1) {
        return makeError("a line starts with its frame number (1 or more), not '" + w[0] + "'");
    }
    if (w.size() < 2) {
        return makeError("the frame number needs an event after it");
    }
    ReplayEvent e;
    e.frame = *frame;
    const std::string& what = w[1];
    if (what == "key") {
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) {
            return makeError("expected 'key down NAME' or 'key up NAME'");
        }
        auto key = parseKey(w[3]);
        if (!key) {
            return makeError("unknown key '" + w[3] + "'");
        }
        e.kind = w[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
        e.key = *key;
        return std::vector<ReplayEvent>{e};
    }
    if (what == "mouse") {
        if (w.size() < 3) {
            return makeError("expected 'mouse move X Y', 'mouse down BUTTON', 'mouse up BUTTON' or "
                             "'mouse wheel DX DY'");
        }
        if (w[2] == "move") {
            auto p = parsePosition(w, 3);
            if (!p) {
                return makeError(p.error());
            }
            e.kind = Kind::MouseMove;
            e.position = *p;
            return std::vector<ReplayEvent>{e};
        }
        if (w[2] == "wheel") {
            auto steps = parsePosition(w, 3);
            if (!steps) {
                return makeError(steps.error());
            }
            e.kind = Kind::MouseWheel;
            e.position = *steps;
            return std::vector<ReplayEvent>{e};
        }
        // The button may be left out: 'mouse down' alone presses the left one. A word too many
        // drops to the usage error below.
        if ((w[2] == "down" || w[2] == "up") && w.size() <= 4) {
            auto b = parseButton(w.size() == 4 ? w[3] : "left");
            if (!b) {
                return makeError(b.error());
            }
            e.kind = w[2] == "down" ? Kind::MouseDown : Kind::MouseUp;
            e.button = *b;
            return std::vector<ReplayEvent>{e};
        }
        return makeError("expected 'mouse move X Y', 'mouse down BUTTON', 'mouse up BUTTON' or "
                         "'mouse wheel DX DY'");
    }
    if (what == "click") {
        auto p = parsePosition(w, 2);
        if (!p) {
            return makeError(p.error());
        }
        // The move goes first so that the press happens at the clicked place. Press and release
        // keep the default button, left, and feed() does not use their position.
        ReplayEvent move = e, down = e, up = e;
        move.kind = Kind::MouseMove;
        move.position = *p;
        down.kind = Kind::MouseDown;
        up.kind = Kind::MouseUp;
        up.frame = e.frame + 1;
        return std::vector<ReplayEvent>{move, down, up};
    }
    if (what == "touch") {
        if (w.size() != 6) {
            return makeError("expected 'touch began|moved|ended|canceled FINGER X Y'");
        }
        static constexpr std::pair<std::string_view, TouchPhase> kPhases[] = {
            {"began", TouchPhase::Began},
            {"moved", TouchPhase::Moved},
            {"ended", TouchPhase::Ended},
            {"canceled", TouchPhase::Canceled}};
        bool known = false;
        for (auto [name, phase] : kPhases) {
            if (w[2] == name) {
                e.phase = phase;
                known = true;
            }
        }
        if (!known) {
            return makeError("unknown touch phase '" + w[2] + "' (began, moved, ended, canceled)");
        }
        auto finger = parseInteger(w[3]);
        // Checked in 64 bits before the cast to int, so a huge number cannot wrap into the range.
        if (!finger || *finger < 0 || *finger > 63) {
            return makeError("a finger is a number from 0 to 63, not '" + w[3] + "'");
        }
        auto p = parsePosition(w, 4);
        if (!p) {
            return makeError(p.error());
        }
        e.kind = Kind::Touch;
        e.finger = static_cast<int>(*finger);
        e.position = *p;
        return std::vector<ReplayEvent>{e};
    }
    if (what == "text") {
        if (w.size() != 3) {
            return makeError("expected 'text \"TYPED TEXT\"'");
        }
        e.kind = Kind::Text;
        e.text = w[2];
        return std::vector<ReplayEvent>{e};
    }
    if (what == "quit") {
        if (w.size() != 2) {
            return makeError("'quit' takes nothing after it");
        }
        e.kind = Kind::Quit;
        return std::vector<ReplayEvent>{e};
    }
    return makeError("unknown event '" + what + "' (key, mouse, click, touch, text, quit)");
}

} // namespace

Result<std::vector<ReplayEvent>> parseReplay(std::string_view text, std::string_view source) {
    std::vector<ReplayEvent> events;
    std::int64_t lastFrame = 1;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // With <=, a text that ends in a line feed gets one more round on an empty line, which yields
    // no words.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        ++lineNumber;
        auto where = [&](const std::string& message) {
            return makeError(fmt::format("{}:{}: {}", source, lineNumber, message));
        };
        auto words = splitWords(line);
        if (!words) {
            return where(words.error());
        }
        if (!words->empty()) {
            auto parsed = parseLine(*words);
            if (!parsed) {
                return where(parsed.error());
            }
            // front() has the frame written on the line, even for a click, whose release is one
            // later. After a click in frame 30, another line for frame 30 is therefore still
            // accepted.
            if (parsed->front().frame < lastFrame) {
                return where(fmt::format("frame {} comes after frame {}: frames must not go down",
                                         parsed->front().frame, lastFrame));
            }
            lastFrame = parsed->front().frame;
            for (ReplayEvent& e : *parsed) {
                events.push_back(std::move(e));
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // A click's release lands one frame later than its line: keep the feed in frame order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    // Events of one frame keep their line order because the sort is stable: after '30 click 540
    // 960' and '31 key down F8', the release comes before the key in frame 31.
    return events;
}

// events must be sorted by frame, as parseReplay returns them. The hook captures this, so the
// player has to outlive this object, and the destructor takes the hook out before the events are
// gone.
ReplayPlayer::ReplayPlayer(Player& player, std::vector<ReplayEvent> events)
    : player_(player), events_(std::move(events)) {
    hook_ = player_.addHook(FramePhase::Input, [this] { feed(); });
}

ReplayPlayer::~ReplayPlayer() {
    player_.removeHook(hook_);
}

void ReplayPlayer::feed() {
    using Kind = ReplayEvent::Kind;
    Input& input = player_.input();
    std::int64_t frame = player_.time().frameCount();
    // Uses <= so that frames already past do not block the list: if the first call comes in frame
    // 10, events of frames 3 and 5 are fed at once. At the end next_ equals the size, and
    // finished() turns true.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const ReplayEvent& e = events_[next_];
        switch (e.kind) {
        case Kind::KeyDown:
            input.queueKeyDown(e.key);
            break;
        case Kind::KeyUp:
            input.queueKeyUp(e.key);
            break;
        case Kind::MouseMove:
            input.queueMouseMove(e.position);
            break;
        case Kind::MouseDown:
            input.queueMouseButton(e.button, true);
            break;
        case Kind::MouseUp:
            input.queueMouseButton(e.button, false);
            break;
        case Kind::MouseWheel:
            input.queueMouseWheel(e.position);
            break;
        case Kind::Touch:
            input.queueTouch(e.finger, e.phase, e.position);
            break;
        case Kind::Text:
            input.queueText(e.text);
            break;
        case Kind::Quit:
            // Goes to the player, not the input, and does not end the loop: later events of the
            // same frame are still queued.
            player_.requestQuit();
            break;
        }
    }
}

} // namespace lk
