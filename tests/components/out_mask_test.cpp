/*
 * Checks the mesh that OutMask builds around its target and which touches it lets through. A test
 * places a mask with makeMask, hands it a target and runs a frame, in which the mask works out the
 * target's box in its own space and rebuilds its mesh if needed. The box is read back through
 * targetMin and targetMax, the mesh through positions(), and the build counter tells whether a
 * rebuild took place. The hit tests depend on CanPierce, the target and the point together.
 */
#include "components/OutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/events/GraphicHitTest.h"
#include "support/UiComponentFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumenkite::test {
namespace {

using lk::Vec2;
using lk::Vec3;

// A 400 x 300 mask over the middle of an 800 x 600 screen and a 100 x 60 target whose centre is
// (50, 20) from the screen centre: in the mask's space the hole spans x 0..100, y -10..50.
class OutMaskTest : public UiComponentTest {
protected:
    // The pivot offset keeps the rectangle centred on the screen whatever the pivot is: with pivot
    // (0, 0) and size 400 x 300 the anchored position becomes (-200, -150), the lower-left corner.
    // The mask member then refers to the newest mask.
    OutMask& makeMask(Vec2 pivot = {0.5f, 0.5f}, Vec2 size = {400, 300}) {
        lk::SceneObject* o =
            uiChild("Mask", {(pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y}, size, pivot);
        mask = o->addComponent<OutMask>();
        mask->setColor({0, 0, 0, 0.5f});
        return *mask;
    }
    std::vector<Vec3> positions() const {
        std::vector<Vec3> out;
        for (const lk::UIVertex& v : mask->mesh().vertices) {
            out.push_back(v.position);
        }
        return out;
    }
    static std::vector<std::uint32_t> frameTriangles() {
        // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, both running top-left,
        // top-right, bottom-right, bottom-left. Each six indices fill the strip along one side: 4,
        // 0, 1 and 4, 1, 5 join the outer top edge 0-1 to the hole's top edge 4-5.
        return {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
    }

    // Placed on the canvas before any mask, so masks made later are drawn above it. The
    // topmost-hit test needs that order.
    lk::UIRect* target = uiChild("Target", {50, 20}, {100, 60})->uiRect();
    OutMask* mask = nullptr;
};

void expectNear(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    // A size mismatch leaves this helper at once, so the loop can't index past the end of the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f);
        EXPECT_EQ(actual[i].z, 0);
    }
}

TEST_F(OutMaskTest, BuildsTheEightVertexFrameAroundTheTarget) {
    struct Case {
        const char* name;
        Vec2 pivot;
        Vec2 targetAt; // from the screen centre
        Vec2 targetSize;
        std::vector<Vec3> vertices;
    };
    // The hole is the target's box relative to the mask's pivot. Moving the pivot from the centre
    // to the lower-left corner adds (200, 150) to every vertex, so the hole corner (0, 50) becomes
    // (200, 200). In the last case the target spans x 150 to 350 while the mask ends at 200, and
    // the hole is not clipped to it.
    const Case cases[] = {
        {"centred pivot",
         {0.5f, 0.5f},
         {50, 20},
         {100, 60},
         {{-200, 150, 0},
          {200, 150, 0},
          {200, -150, 0},
          {-200, -150, 0},
          {0, 50, 0},
          {100, 50, 0},
          {100, -10, 0},
          {0, -10, 0}}},
        {"bottom-left pivot: the mask's origin is its corner",
         {0, 0},
         {50, 20},
         {100, 60},
         {{0, 300, 0},
          {400, 300, 0},
          {400, 0, 0},
          {0, 0, 0},
          {200, 200, 0},
          {300, 200, 0},
          {300, 140, 0},
          {200, 140, 0}}},
        {"a target beyond the mask keeps its vertices outside",
         {0.5f, 0.5f},
         {250, 0},
         {200, 400},
         {{-200, 150, 0},
          {200, 150, 0},
          {200, -150, 0},
          {-200, -150, 0},
          {150, 200, 0},
          {350, 200, 0},
          {350, -200, 0},
          {150, -200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->setSizeDelta(c.targetSize);
        target->setAnchoredPosition(c.targetAt);
        makeMask(c.pivot).SetTarget(target);
        frames(1);
        expectNear(positions(), c.vertices);
        EXPECT_EQ(mask->mesh().indices, frameTriangles());
        for (const lk::UIVertex& v : mask->mesh().vertices) {
            // The mask's alpha of 0.5 is 127.5 on the byte scale and rounds up to 128.
            EXPECT_EQ(v.color, lk::Color32(0, 0, 0, 128));
            EXPECT_EQ(v.uv, Vec2());
        }
        // Each case builds its own mask, so the old one has to go before the next is made.
        lk::destroyImmediate(mask->sceneObject());
    }
}

TEST_F(OutMaskTest, DrawsTheWholeRectangleWithoutAHole) {
    struct Case {
        const char* name;
        bool hasTarget;
        Vec2 targetAt;
        Vec2 targetSize;
    };
    // A target of zero size at the mask's origin gives a box whose minimum and maximum are both
    // zero, the same values as with no target, so both cases expect the plain rectangle.
    const Case cases[] = {
        {"no target", false, {}, {}},
        {"a target collapsed onto the mask's origin", true, {0, 0}, {0, 0}},
    };
    // This corner order starts at the bottom left, unlike the frame's, which starts at the top
    // left.
    const std::vector<Vec3> rectangle{
        {-200, -150, 0}, {-200, 150, 0}, {200, 150, 0}, {200, -150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->setSizeDelta(c.targetSize);
        target->setAnchoredPosition(c.targetAt);
        makeMask().SetTarget(c.hasTarget ? target : nullptr);
        frames(1);
        EXPECT_EQ(mask->targetMin(), Vec3());
        EXPECT_EQ(mask->targetMax(), Vec3());
        expectNear(positions(), rectangle);
        EXPECT_EQ(mask->mesh().indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
        lk::destroyImmediate(mask->sceneObject());
    }
}

TEST_F(OutMaskTest, RebuildsOnlyWhenTheBoxChanges) {
    makeMask().SetTarget(target);
    // Lets the initial builds finish, so that the counter read next is a steady baseline.
    frames(2);
    std::uint64_t builds = mask->meshBuildCount();
    frames(5);
    EXPECT_EQ(mask->meshBuildCount(), builds) << "a still target rebuilt the mesh";

    target->setAnchoredPosition({60, 20});
    frames(1);
    EXPECT_EQ(mask->meshBuildCount(), builds + 1);
    EXPECT_NEAR(mask->targetMin().x, 10, 1e-3f);
    frames(3);
    EXPECT_EQ(mask->meshBuildCount(), builds + 1);

    // A height of 80 around the centre y 20 spans -20 to 60, hence the new maximum of 60.
    target->setSizeDelta({100, 80}); // resizing moves the box too
    frames(1);
    EXPECT_EQ(mask->meshBuildCount(), builds + 2);
    EXPECT_NEAR(mask->targetMax().y, 60, 1e-3f);
}

// The box is worked out again only after something placed has changed: every kind of change
// that moves the target's rectangles must be seen, not only the target's own values.
TEST_F(OutMaskTest, TheHoleFollowsChangesAroundTheTarget) {
    // The holder sits at the canvas centre, so the target's offset of (50, 20) puts it in the same
    // place as before and the box still ends at x 100.
    lk::SceneObject* holder = uiChild("Holder", {0, 0}, {800, 600});
    target->sceneObject()->setParent(holder, false);
    makeMask().SetTarget(target);
    frames(1);
    ASSERT_NEAR(mask->targetMax().x, 100, 1e-3f);

    holder->transform().setLocalPosition({30, 0, 0}); // the parent moves
    frames(1);
    EXPECT_NEAR(mask->targetMax().x, 130, 1e-3f);

    // The target's centre is now at x 80. The badge lies 100 further right and is 20 wide, so it
    // stretches the box to 80 + 100 + 10 = 190.
    lk::SceneObject* badge = lk::SceneObject::create("Badge", true); // a child beside the target
    badge->setParent(target->sceneObject(), false);
    badge->uiRect()->setSizeDelta({20, 20});
    badge->uiRect()->setAnchoredPosition({100, 0});
    frames(1);
    EXPECT_NEAR(mask->targetMax().x, 190, 1e-3f);

    badge->setActive(false); // hidden children do not count
    frames(1);
    EXPECT_NEAR(mask->targetMax().x, 130, 1e-3f);
}

TEST_F(OutMaskTest, TheHoleFollowsTheTargetAndClosesWhenItIsGone) {
    makeMask().SetTarget(target);
    frames(1);
    EXPECT_NEAR(mask->targetMax().x, 100, 1e-3f);

    // The mask is not told about the removal. It has to notice by itself that its target is gone
    // and fall back to the four-vertex rectangle.
    lk::destroy(target->sceneObject());
    frames(2);
    EXPECT_EQ(mask->targetMin(), Vec3());
    EXPECT_EQ(mask->targetMax(), Vec3());
    EXPECT_EQ(mask->mesh().vertices.size(), 4u);

    // Without a target the mask asks for a rebuild every frame.
    std::uint64_t builds = mask->meshBuildCount();
    frames(3);
    EXPECT_EQ(mask->meshBuildCount(), builds + 3);
}

TEST_F(OutMaskTest, LetsTouchesInsideTheTargetThroughOnlyWhenItMayBePierced) {
    // Screen centre (400, 300): the target spans x 400..500, y 290..350.
    const Vec2 insideTarget{450, 320};
    const Vec2 insideMaskOnly{250, 200};
    struct Case {
        bool canPierce;
        bool hasTarget;
        Vec2 point;
        bool maskTakesIt;
    };
    // The mask gives up a touch in just one combination: piercing allowed, a target set and the
    // point inside it.
    const Case cases[] = {
        {false, true, insideTarget, true}, {false, true, insideMaskOnly, true},
        {true, true, insideTarget, false}, {true, true, insideMaskOnly, true},
        {true, false, insideTarget, true}, {false, false, insideTarget, true},
    };
    makeMask();
    // No frame runs between the cases, so the answer must follow CanPierce and SetTarget at once
    // and can't wait for a mesh rebuild.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pierce " << c.canPierce << " target " << c.hasTarget
                                        << " at " << c.point.x << "," << c.point.y);
        mask->CanPierce = c.canPierce;
        mask->SetTarget(c.hasTarget ? target : nullptr);
        EXPECT_EQ(mask->isRaycastLocationValid(c.point, nullptr), c.maskTakesIt);
        // The graphic's own hit test consults the filter.
        EXPECT_EQ(mask->raycast(c.point, nullptr), c.maskTakesIt);
    }
}

// Through the UI hit test: a button under a full-screen mask drawn above it.
TEST_F(OutMaskTest, APierceableMaskLetsTheHitTestReachTheTargetBeneath) {
    // The target is a bare rectangle until now. The image gives the hit test a graphic to find
    // there.
    lk::Image* button = target->sceneObject()->addComponent<lk::Image>();
    makeMask().SetTarget(target);
    frames(1);
    struct Case {
        bool canPierce;
        Vec2 point;
        lk::Graphic* topmost;
    };
    // The first and last case use the same point over the button, so only CanPierce decides which
    // graphic comes first.
    const Case cases[] = {
        {true, {450, 320}, button},
        {true, {250, 200}, mask},
        {false, {450, 320}, mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pierce " << c.canPierce << " at " << c.point.x);
        mask->CanPierce = c.canPierce;
        std::vector<lk::RaycastResult> hits;
        lk::raycastGraphics(c.point, hits);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().graphic.get(), c.topmost);
    }
}

} // namespace
} // namespace lumenkite::test
