#include "components/FPS.h"
#include "engine/ui/Gui.h"
#include "support/UiComponentFixture.h"

#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

// 0.25 s frames: four frames per second of real time on the simulated clock.
class FpsTest : public UiComponentTest {
protected:
    ~FpsTest() override { FPS::showFps = true; }
    FPS* add() { return lk::SceneObject::create("Stats")->addComponent<FPS>(); }
};

TEST_F(FpsTest, MeasuresEachIntervalAndDrawsARedLabel) {
    FPS* fps = add();
    frames(5); // the first interval has not passed yet
    ASSERT_EQ(lk::gui::drawnLabels().size(), 1u);
    EXPECT_EQ(lk::gui::drawnLabels()[0].text, " 0.00");

    // At 1.5 s: six frames counted (the start frame's update too) over the 1.25 s since start.
    frames(1);
    EXPECT_FLOAT_EQ(fps->fps, 6 / 1.25f);
    EXPECT_EQ(fps->frames, 0);
    ASSERT_EQ(lk::gui::drawnLabels().size(), 1u);
    EXPECT_EQ(lk::gui::drawnLabels()[0].text, " 4.80");

    frames(5); // at 2.75 s: five frames over 1.25 s
    EXPECT_FLOAT_EQ(fps->fps, 4);
    ASSERT_EQ(lk::gui::drawnLabels().size(), 1u);
    const lk::gui::DrawnLabel& label = lk::gui::drawnLabels()[0];
    EXPECT_EQ(label.text, " 4.00");
    EXPECT_EQ(label.style.textColor, lk::Color(1, 0, 0, 1));
    EXPECT_EQ(label.style.fontSize, 50);

    fps->updateInterval = 0.3f;
    player.time().setTimeScale(0.1f); // real time: the game's time scale plays no part
    frames(2);                        // at 3.25 s: two frames over 0.5 s
    EXPECT_FLOAT_EQ(fps->fps, 4);
    EXPECT_EQ(lk::gui::drawnLabels()[0].text, " 4.00");
}

TEST_F(FpsTest, DisablesItselfAndDrawsNothingWhenHidden) {
    FPS::showFps = false;
    FPS* fps = add();
    frames(6);
    EXPECT_FALSE(fps->enabled());
    EXPECT_EQ(fps->frames, 0);
    EXPECT_TRUE(lk::gui::drawnLabels().empty());
}

} // namespace
} // namespace lumenkite::test
