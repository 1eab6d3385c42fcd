/*
 * Keeps one report and a visible flag for the whole process, and turns them into a panel with text
 * on top. show stores the report and dismiss only lowers the flag, so the old report remains for
 * show to compare with the next one. appendTo reads this state without changing it and stacks its
 * text downwards from the top margin.
 */
#include "engine/present/ErrorOverlay.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

namespace lk {

namespace {

constexpr float kMargin = 16;
constexpr int kTitleSize = 22;
constexpr int kTextSize = 15;
constexpr int kTraceSize = 13;
constexpr Color32 kTitleColor{255, 120, 120, 255};
constexpr Color32 kTextColor{255, 255, 255, 255};
constexpr Color32 kTraceColor{210, 210, 210, 255};
constexpr Color32 kHintColor{170, 170, 170, 255};

// Counts line breaks plus one, so "a\nb" is 2 lines, and a trailing break counts as starting
// another.
int lineCount(const std::string& text) {
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

ErrorOverlay& ErrorOverlay::get() {
    static ErrorOverlay overlay;
    return overlay;
}

void ErrorOverlay::show(ErrorReport report) {
    // Both conditions matter: a different report opens a closed overlay, and the same report
    // leaves an open one open. A report equal to the initial, empty one does not open it either.
    if (report == report_ && !visible_) {
        return; // closed by the user: the same error again stays closed
    }
    report_ = std::move(report);
    visible_ = true;
}

void ErrorOverlay::dismiss() {
    visible_ = false;
}

void ErrorOverlay::handleInput(const Input& input) {
    if (visible_ && input.getKeyDown(Key::Escape)) {
        dismiss();
    }
}

void ErrorOverlay::appendTo(app::ScreenSize screen, DrawList& out) const {
    if (!visible_) {
        return;
    }
    auto w = static_cast<float>(screen.width);
    auto h = static_cast<float>(screen.height);
    // The panel goes in before the text so that the text lies on it; its two triangles share the
    // diagonal from corner 0 to corner 2.
    auto first = static_cast<std::uint32_t>(out.vertices.size());
    auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    for (Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
        out.vertices.push_back({corner, kErrorOverlayColor, {0, 0}});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        out.indices.push_back(first + i);
    }
    out.addGeometry(nullptr, first, firstIndex);

    float y = kMargin;
    // Adds one block of text and moves y below it; empty text takes no room. At size 15, two lines
    // are 15 * 1.3 * 2 = 39 high, and with the gap of 7.5 the next block starts 46.5 lower.
    auto line = [&](const std::string& text, int size, Color32 color, int lines = 1) {
        if (text.empty()) {
            return;
        }
        float height = static_cast<float>(size) * 1.3f * static_cast<float>(std::max(lines, 1));
        TextDraw t;
        t.text = text;
        t.pixelSize = size;
        t.color = color;
        t.box = {kMargin, y, std::max(w - 2 * kMargin, 1.0f), height};
        out.addText(std::move(t));
        y += height + static_cast<float>(size) * 0.5f;
    };
    line(report_.title.empty() ? std::string("Error") : report_.title, kTitleSize, kTitleColor);
    line(report_.message, kTextSize, kTextColor, lineCount(report_.message));
    if (!report_.location.empty()) {
        line("at " + report_.location, kTextSize, kTextColor);
    }
    line(report_.traceback, kTraceSize, kTraceColor, lineCount(report_.traceback));

    TextDraw hint;
    hint.text = "Escape closes this; the game goes on running behind it.";
    hint.pixelSize = kTraceSize;
    hint.color = kHintColor;
    // Placed from the bottom edge, independent of y: 600 - 16 - 16.9 = 567.1 on a screen 600 high.
    hint.box = {kMargin, h - kMargin - kTraceSize * 1.3f, std::max(w - 2 * kMargin, 1.0f),
                kTraceSize * 1.3f};
    out.addText(std::move(hint));
}

} // namespace lk
