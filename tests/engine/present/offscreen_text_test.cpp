// Text on the off-screen target: labels in their boxes, CJK through the fallback font, the
// immediate-mode labels, the texture cache, and the placeholder for missing fonts.

#include "OffscreenFixture.h"
#include "engine/ui/Gui.h"
#include "engine/ui/TextLabel.h"

namespace lk::test {
namespace {

// Checks text by reading the rendered frame back: counting inked pixels, matching the placeholder
// colour, and asking the text renderer how many lines it rasterised. Tests open the target, place
// the text, run frames and only then measure. Those that render several times destroy the canvas
// in between, so ink from one pass cannot count in the next.
class TextTest : public OffscreenTest {
protected:
    TextLabel* labelAt(SceneObject& canvas, Vec2 position, Vec2 size, std::string text,
                       TextAnchor alignment = TextAnchor::UpperLeft) {
        SceneObject* o = element(canvas, "Label", position, size);
        auto* label = o->addComponent<TextLabel>();
        label->setText(std::move(text));
        label->setFontSize(16);
        label->setAlignment(alignment);
        label->setColor({1, 1, 1, 1});
        return label;
    }
};

TEST_F(TextTest, LabelTextIsDrawnInsideItsBoxWhereItsAlignmentPutsIt) {
    open();
    struct Case {
        const char* what;
        TextAnchor alignment;
        bool inLeftHalf;
        bool inTopHalf;
    };
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, true, true},
        {"lower right", TextAnchor::LowerRight, false, false},
        {"upper right", TextAnchor::UpperRight, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* canvas = overlayCanvas();
        // Box from pixel (20, 20) to (180, 100).
        labelAt(*canvas->sceneObject(), {0, 0}, {160, 80}, "Hi", c.alignment);
        frames(1);
        // Box rows run from 20 to 100, and both strips stop two pixels short of it, so slight
        // bleeding over the edge is tolerated.
        EXPECT_EQ(inked(0, 0, 200, 18), 0) << "nothing above the box";
        EXPECT_EQ(inked(0, 102, 200, 120), 0) << "nothing below the box";
        // The halves meet at the box centre, pixel (100, 60), so comparing their ink shows which
        // corner the text sits in.
        int left = inked(20, 20, 100, 100);
        int right = inked(100, 20, 180, 100);
        int top = inked(20, 20, 180, 60);
        int bottom = inked(20, 60, 180, 100);
        // Needed because a blank frame would otherwise pass the lower right case: 0 > 0 is false,
        // as expected there for both halves.
        EXPECT_GT(left + right, 40) << "the glyphs leave ink";
        EXPECT_EQ(left > right, c.inLeftHalf);
        EXPECT_EQ(top > bottom, c.inTopHalf);
        destroyImmediate(canvas->sceneObject());
    }
}

TEST_F(TextTest, CjkCharactersComeFromTheFallbackFont) {
    // With the fallback the two characters are full glyphs; without it the main font draws its
    // hollow missing-glyph boxes, which leave far less ink.
    auto inkOf = [&](FontFiles fonts) {
        open(std::move(fonts));
        Canvas* canvas = overlayCanvas();
        labelAt(*canvas->sceneObject(), {0, 0}, {160, 80}, "你好");
        frames(1);
        int ink = inked(20, 20, 180, 100);
        destroyImmediate(canvas->sceneObject());
        // The connection was made to this target, so it goes first; the next call then opens a new
        // target with its own fonts.
        connection.reset();
        target.reset();
        return ink;
    };
    FontFiles mainOnly = FontFiles::system();
    mainOnly.fallback.clear();
    int withFallback = inkOf(FontFiles::system());
    int without = inkOf(mainOnly);
    EXPECT_GT(withFallback, 100);
    // The ratio is relative to the main font's own ink: if that leaves 80 pixels, the fallback
    // must leave more than 120. The fixed floor above still matters when the main font draws
    // nothing.
    EXPECT_GT(withFallback, without * 3 / 2);
}

TEST_F(TextTest, AnUnchangedLabelIsRasterisedOnce) {
    open();
    TextLabel* label =
        labelAt(*overlayCanvas()->sceneObject(), {0, 0}, {160, 80}, "Score 10\nLives 3");
    frames(1);
    TextRenderer& text = target->drawer().text();
    // The newline splits the label into two lines, each counted separately.
    EXPECT_EQ(text.rasterisedLines(), 2u);
    frames(5);
    EXPECT_EQ(text.rasterisedLines(), 2u) << "later frames draw from the cached textures";
    label->setText("Score 20\nLives 3");
    frames(1);
    EXPECT_EQ(text.rasterisedLines(), 3u) << "only the changed line is rasterised";
    label->setColor({1, 0, 0, 1});
    frames(1);
    // Colour is part of what identifies a cached line, so both lines are drawn anew: 3 + 2 = 5.
    EXPECT_EQ(text.rasterisedLines(), 5u) << "a new colour is a new texture";
}

class GuiLabeller : public Behaviour {
    LK_CLASS(GuiLabeller, Behaviour)
public:
    void onGui() override { gui::label(Rect{10, 10, 100, 24}, "FPS 60"); }
    static void describe(TypeBuilder<GuiLabeller>&) {}
};

TEST_F(TextTest, ImmediateModeLabelsAreDrawnAtTheirRectangles) {
    open();
    SceneObject::create("Gui")->addComponent<GuiLabeller>();
    frames(2);
    // The same area as the label's rectangle: 10 + 100 = 110 across and 10 + 24 = 34 down.
    EXPECT_GT(inked(10, 10, 110, 34), 30);
    EXPECT_EQ(inked(0, 40, 200, 120), 0);
}

TEST_F(TextTest, MissingFontsShowPlaceholderBoxesAndAreReportedOnce) {
    open({"/nonexistent/main-font.ttf", "/nonexistent/fallback-font.ttc"});
    labelAt(*overlayCanvas()->sceneObject(), {0, 0}, {160, 80}, "Hello");
    // Several frames, so a report repeated on every frame would show up as more than one log line.
    frames(3);
    int magenta = 0;
    for (int y = 20; y < 100; ++y) {
        for (int x = 20; x < 180; ++x) {
            // An exact match, so blended pixels are not counted.
            magenta += at(x, y) == kPlaceholderColor ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 20) << "the text's place is outlined";
    for (const char* path : {"main-font.ttf", "fallback-font.ttc"}) {
        std::size_t lines = 0;
        for (const log::Entry& e : logs.entries()) {
            lines += e.message.find(path) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1u) << path << "\n" << logs.dump();
    }
}

} // namespace
} // namespace lk::test
