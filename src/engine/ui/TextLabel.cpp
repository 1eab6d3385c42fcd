/*
 * Stores the text's properties and marks what a change affects. Setters compare first, so
 * assigning an equal value queues no rebuild.
 */
#include "engine/ui/TextLabel.h"

#include "engine/ui/Gui.h"
#include "engine/ui/VertexHelper.h"

namespace lk {

void TextLabel::setText(std::string t) {
    if (t != text_) {
        text_ = std::move(t);
        setVerticesDirty();
        setLayoutDirty();
    }
}

void TextLabel::setFontSize(int size) {
    if (size != fontSize_) {
        fontSize_ = size;
        setVerticesDirty();
        setLayoutDirty();
    }
}

void TextLabel::setAlignment(TextAnchor a) {
    if (a != alignment_) {
        alignment_ = a;
        // Alignment does not enter preferredSize(), so the layout mark is left alone.
        setVerticesDirty();
    }
}

void TextLabel::setLineSpacing(float s) {
    if (s != lineSpacing_) {
        lineSpacing_ = s;
        setVerticesDirty();
        setLayoutDirty();
    }
}

Vec2 TextLabel::preferredSize() const {
    return gui::estimateTextSize(text_, static_cast<float>(fontSize_), lineSpacing_);
}

void TextLabel::onPopulateMesh(VertexHelper& vh) {
    // Replaces the base version, which would fill the rectangle with a coloured quad.
    vh.clear();
}

} // namespace lk
