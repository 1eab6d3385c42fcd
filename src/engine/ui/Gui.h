#pragma once
// The immediate-mode GUI: behaviours draw labels from onGui, once per frame.
//
// Labels are recorded, not rendered: a presentation back-end (or a test) reads drawnLabels()
// after onGui, e.g. in an EndOfFrame hook; the list is emptied when the next frame's Render
// phase begins. GUI rectangles are in GUI space: pixels from the top-left corner of the screen,
// y down. Layout labels stack from the top-left corner, one line each.

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lk::gui {

struct LabelStyle {
    Color textColor{0.9f, 0.9f, 0.9f, 1};
    int fontSize = 14;
};

struct DrawnLabel {
    Rect rect; // GUI space
    std::string text;
    LabelStyle style;
};

// The default label style; changes apply to the labels drawn after them and last until changed
// again (for the running player).
LabelStyle& labelStyle();

// A label placed by the GUI layout, in the default style.
void label(std::string_view text);
// A label at a rectangle, in the default style.
void label(Rect rect, std::string_view text);

// The labels drawn in this frame, in drawing order.
const std::vector<DrawnLabel>& drawnLabels();

// A size estimate for text in a font of `fontSize` pixels: line height 1.2 em; narrow
// (Latin, digits, punctuation) characters 0.55 em wide, others (CJK, symbols) 1 em.
Vec2 estimateTextSize(std::string_view utf8, float fontSize, float lineSpacing = 1);

} // namespace lk::gui

namespace lk {

// The immediate-mode GUI's state for one player.
struct GuiFrame {
    gui::LabelStyle style;
    std::vector<gui::DrawnLabel> labels;
    float layoutCursor = 0; // top of the next layout label
    void beginFrame() {
        labels.clear();
        layoutCursor = 0;
    }
};

} // namespace lk
