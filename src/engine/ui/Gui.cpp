/*
 * Records labels into the GuiFrame held by UiFrame and estimates text sizes without any font data.
 * A layout label is measured, placed at layoutCursor and pushes the cursor down by its height; a
 * label with its own rectangle leaves the cursor alone. Both store a copy of the current style, so
 * later style changes leave recorded labels as they were.
 */
#include "engine/ui/Gui.h"

#include "engine/ui/RectUtility.h"
#include "engine/ui/UiFrame.h"

#include <algorithm>

namespace lk::gui {

namespace {

float lineHeight(const LabelStyle& s) {
    return static_cast<float>(std::max(s.fontSize, 1)) * 1.2f;
}

bool isNarrow(char32_t c) {
    return c < 0x1100;
}

// Decodes UTF-8 loosely: a malformed byte counts as one narrow character.
template <class Fn>
void forEachCodePoint(std::string_view s, Fn&& fn) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // A sequence that would run past the end also counts as malformed, which keeps the reads
        // below inside `s`.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            fn(static_cast<char32_t>('?'));
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For C3 A9, extra is 1: C3 & 1F = 3,
        // then 3 << 6 | 29 gives E9.
        char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        fn(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

} // namespace

LabelStyle& labelStyle() {
    return UiFrame::gui().style;
}

void label(std::string_view text) {
    GuiFrame& g = UiFrame::gui();
    Vec2 size = estimateTextSize(text, static_cast<float>(g.style.fontSize));
    // For a font size of zero or less the estimate is 0 high; lineHeight still gives 1.2, so the
    // cursor advances.
    float height = std::max(size.y, lineHeight(g.style));
    Vec2 screen = screenSize();
    g.labels.push_back(
        {Rect{0, g.layoutCursor, std::min(size.x, screen.x), height}, std::string(text), g.style});
    g.layoutCursor += height;
}

void label(Rect rect, std::string_view text) {
    GuiFrame& g = UiFrame::gui();
    g.labels.push_back({rect, std::string(text), g.style});
}

const std::vector<DrawnLabel>& drawnLabels() {
    return UiFrame::gui().labels;
}

Vec2 estimateTextSize(std::string_view utf8, float fontSize, float lineSpacing) {
    float em = std::max(fontSize, 0.0f);
    float widest = 0;
    float line = 0;
    int lines = 1;
    forEachCodePoint(utf8, [&](char32_t c) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            return;
        }
        line += isNarrow(c) ? 0.55f * em : em;
    });
    widest = std::max(widest, line);
    float spacing = lineSpacing > 0 ? lineSpacing : 1;
    // "ab\ncde" at size 10 gives 16.5 by 24: three narrow characters, two lines.
    return {widest, static_cast<float>(lines) * em * 1.2f * spacing};
}

} // namespace lk::gui
