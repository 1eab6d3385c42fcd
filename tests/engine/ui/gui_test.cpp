/*
 * Checks that labels drawn from a behaviour's onGui can be read back for the current frame, and
 * how long the label style lives. The style is shared state that carries over from frame to frame,
 * while the label list starts afresh each frame; a new Player resets both.
 */
#include "engine/ui/Gui.h"
#include "support/PlayerFixture.h"

#include <string>

using namespace lk;

namespace {

// Draws a label in red at size 50 on the frames it is told to.
class Counter : public Behaviour {
    LK_CLASS(Counter, Behaviour)
public:
    int framesToDraw = 1000;
    void onGui() override {
        // The value is tested before it is lowered, so 2 draws on two calls and the third returns
        // without a label.
        if (framesToDraw-- <= 0) {
            return;
        }
        gui::labelStyle().textColor = {1, 0, 0, 1};
        gui::labelStyle().fontSize = 50;
        gui::label(" 2.00");
        gui::label("second");
    }
    static void describe(TypeBuilder<Counter>&) {}
};

class GuiTest : public test::PlayerTest {};

TEST_F(GuiTest, LabelsDrawnThisFrameAreRecordedWithTheStyleInForce) {
    auto* c = SceneObject::create("FPS")->addComponent<Counter>();
    c->framesToDraw = 2;
    frames(1);
    const auto& labels = gui::drawnLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, " 2.00");
    EXPECT_EQ(labels[0].style.textColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(labels[0].style.fontSize, 50);
    EXPECT_FLOAT_EQ(labels[0].rect.y, 0);
    // The second label starts 60 down, which is 1.2 times the font size of 50.
    EXPECT_FLOAT_EQ(labels[1].rect.y, 60) << "layout labels stack one line each";

    frames(1);
    EXPECT_EQ(gui::drawnLabels().size(), 2u) << "the list is this frame's, not a running one";
    frames(1);
    EXPECT_TRUE(gui::drawnLabels().empty());
    EXPECT_EQ(gui::labelStyle().fontSize, 50) << "the style lasts until changed";
}

TEST(GuiPlayers, ANewPlayerStartsWithTheDefaultStyleAndNoLabels) {
    {
        // The inner scope destroys the first player before the second is built, so the two never
        // exist together.
        Player first(std::make_unique<SimulatedClock>(0.5));
        SceneObject::create("FPS")->addComponent<Counter>();
        first.run(1);
        // Proves the style really was changed; otherwise the comparison with the defaults below
        // would pass without testing anything.
        ASSERT_EQ(gui::labelStyle().fontSize, 50);
    }
    Player second(std::make_unique<SimulatedClock>(0.5));
    EXPECT_EQ(gui::labelStyle().fontSize, gui::LabelStyle{}.fontSize);
    EXPECT_EQ(gui::labelStyle().textColor, gui::LabelStyle{}.textColor);
    EXPECT_TRUE(gui::drawnLabels().empty());
}

} // namespace
