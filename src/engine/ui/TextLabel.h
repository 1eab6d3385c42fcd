#pragma once
// A graphic that shows a text: the words, the font size, the colour and where the text sits in
// the rectangle. Glyphs are drawn by the presentation back-end from these fields; the label's
// own mesh stays empty. The preferred size is an estimate for layout (Gui.h).

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace lk {

class TextLabel : public MaskableGraphic {
    LK_CLASS(TextLabel, MaskableGraphic)
public:
    TextLabel() = default;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);

    // The estimated size of the whole text on one line per line break.
    Vec2 preferredSize() const;

    static void describe(TypeBuilder<TextLabel>& t) {
        t.field("text", &TextLabel::text_)
            .field("fontSize", &TextLabel::fontSize_)
            .field("alignment", &TextLabel::alignment_)
            .field("lineSpacing", &TextLabel::lineSpacing_);
    }

protected:
    void onPopulateMesh(VertexHelper& vh) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
};

} // namespace lk
