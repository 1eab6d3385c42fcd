// A posed skeleton drawn off-screen: in the world through the camera and on a canvas as a UI
// graphic, checked pixel by pixel (the fixture's camera shows 10 pixels per world unit, world
// origin at the screen centre (100, 60), y up).

#include "OffscreenFixture.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "engine/skeletal/SkeletonUIGraphic.h"
#include "skeletal/SkeletonFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

using SkeletonFrameTest = OffscreenTest;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Saves the frame for a person to look at when LK_SKELETON_FRAMES names a folder.
void keep(const OffscreenPresenter& target, const char* name) {
    if (const char* folder = std::getenv("LK_SKELETON_FRAMES")) {
        (void)target.savePng(std::string(folder) + "/" + name);
    }
}

TEST_F(SkeletonFrameTest, AWorldSkeletonIsDrawnInItsPose) {
    open();
    SceneObject* o = SceneObject::create("Arm");
    o->transform().setLocalScale({0.1f, 0.1f, 1}); // one skeleton unit a pixel
    auto* arm = o->addComponent<SkeletonAnimation>();
    arm->skeletonData = armSkeleton();
    arm->timeScale = 0; // posed by hand below
    arm->state().setAnimation(0, "raise", false);
    frames(1);
    keep(*target, "skeleton-0.png");
    // The red bar along +x from the origin, the blue square on top at its end.
    EXPECT_TRUE(near(at(120, 60), kRed));
    EXPECT_TRUE(near(at(140, 60), kBlue));
    EXPECT_TRUE(near(at(100, 30), kBackground));

    arm->state().update(1); // the arm is up, the hand red, the bar half transparent
    frames(1);
    keep(*target, "skeleton-1.png");
    EXPECT_TRUE(near(at(100, 40), Color32{153, 25, 25, 255}, 3));
    EXPECT_TRUE(near(at(100, 10), kRed));
    EXPECT_TRUE(near(at(120, 60), kBackground));
    EXPECT_EQ(inked(0, 0, 90, 120), 0); // nothing left of the bar
}

TEST_F(SkeletonFrameTest, TheUiGraphicDrawsOnItsCanvasTintedByItsColour) {
    open();
    Canvas* canvas = overlayCanvas();
    SceneObject* e = element(*canvas->sceneObject(), "Skeleton", {-50, 0}, {10, 10});
    auto* graphic = e->addComponent<SkeletonUIGraphic>();
    graphic->skeletonData = armSkeleton();
    graphic->setColor({1, 1, 1, 1});
    frames(1);
    keep(*target, "skeleton-ui.png");
    EXPECT_TRUE(near(at(70, 60), kRed)); // the bar from the pivot at (50, 60)
    EXPECT_TRUE(near(at(90, 60), kBlue));
    graphic->setColor({0, 1, 1, 1}); // no red left: the bar turns black
    EXPECT_TRUE(graphic->setSkin("big"));
    frames(1);
    EXPECT_TRUE(near(at(70, 60), Color32{0, 0, 0, 255}));
    EXPECT_TRUE(near(at(98, 60), kBlue)); // the big square reaches further
}

} // namespace
} // namespace lk::test
