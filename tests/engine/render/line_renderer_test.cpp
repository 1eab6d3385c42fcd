/*
 * Checks a line renderer's list of points, where those points lie in the world, its width and
 * colour along its length, and that copies keep the settings of line, particle and trail
 * renderers. Points are given one by one after setting a count, or all at once through
 * setPositions. They are stored as given, and useWorldSpace decides whether the transform is
 * applied when they are read through worldPositions.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Instantiate.h"
#include "support/PlayerFixture.h"

using namespace lk;

namespace {

using LineRendererTest = test::PlayerTest;

TEST_F(LineRendererTest, PositionCountResizesAndOutOfRangeIndicesAreHarmless) {
    LineRenderer* line = SceneObject::create("arrow")->addComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);

    // The count has to come first, since setPosition only writes to points that exist and never
    // adds one.
    line->setPositionCount(2);
    line->setPosition(0, {1, 2, -60});
    line->setPosition(1, {4, 6, -60});
    line->setPosition(2, {9, 9, 9});  // beyond the count: ignored
    line->setPosition(-1, {9, 9, 9}); // ignored
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{1, 2, -60}, {4, 6, -60}}));
    // Reading past the end gives a zero vector instead of failing.
    EXPECT_EQ(line->position(5), Vec3{});

    line->setPositionCount(3);
    EXPECT_EQ(line->position(2), Vec3{}) << "new points start at the origin";
    // Shrinking cuts points off the end, so the first one stays.
    line->setPositionCount(1);
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{1, 2, -60}}));
    // A negative count is taken as 0 and empties the line.
    line->setPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);

    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // Sets the count as well: it was 0 before this call and is 3 after it.
    line->setPositions(points);
    EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransformAndWorldPointsDoNot) {
    SceneObject* o = SceneObject::create("arrow");
    o->transform().setLocalPosition({10, 0, 0});
    o->transform().setLocalScale({2, 2, 2});
    auto* line = o->addComponent<LineRenderer>();
    const Vec3 points[] = {{0, 0, 0}, {1, 3, 0}};
    line->setPositions(points);

    EXPECT_TRUE(line->useWorldSpace);
    EXPECT_EQ(line->worldPositions(), (std::vector<Vec3>{{0, 0, 0}, {1, 3, 0}}));
    // The stored points stay the same and are now read as local ones. Scale comes before the
    // offset: (1, 3, 0) becomes (1 * 2 + 10, 3 * 2, 0) = (12, 6, 0).
    line->useWorldSpace = false;
    EXPECT_EQ(line->worldPositions(), (std::vector<Vec3>{{10, 0, 0}, {12, 6, 0}}));
}

TEST_F(LineRendererTest, WidthAndColourRunFromStartToEnd) {
    LineRenderer* line = SceneObject::create("arrow")->addComponent<LineRenderer>();
    line->startWidth = 5;
    line->endWidth = 3;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 0};
    struct Case {
        float t;
        float width;
        Color color;
    };
    // Both values are blended linearly, alpha included: halfway the width is (5 + 3) / 2 = 4 and
    // alpha 0.5. A t outside 0 to 1 is held to the nearer end, so -1 gives the start and 2 the
    // end.
    for (Case k : {Case{0, 5, {1, 0, 0, 1}}, Case{0.5f, 4, {0.5f, 0, 0.5f, 0.5f}},
                   Case{1, 3, {0, 0, 1, 0}}, Case{-1, 5, {1, 0, 0, 1}}, Case{2, 3, {0, 0, 1, 0}}}) {
        EXPECT_FLOAT_EQ(line->widthAt(k.t), k.width) << k.t;
        EXPECT_EQ(line->colorAt(k.t), k.color) << k.t;
    }
}

// Copies are made from the reflected fields, so this catches a field left out of a description.
TEST_F(LineRendererTest, CopiesKeepEveryRendererField) {
    // All three renderers sit on one object, so a single instantiate call covers their
    // descriptions.
    SceneObject* o = SceneObject::create("effects");
    auto* line = o->addComponent<LineRenderer>();
    const Vec3 points[] = {{1, 2, 3}, {4, 5, 6}};
    line->setPositions(points);
    line->startWidth = 5;
    line->endWidth = 3;
    line->startColor = Color::yellow();
    line->endColor = Color::black();
    // Local points must be copied as stored. Were they turned into world points on the way, the
    // transform would apply twice in the copy.
    line->useWorldSpace = false;
    line->loop = true;
    line->sortingLayerName = "Road";
    line->sortingOrder = 7;
    line->material = std::make_shared<Material>("lines");
    auto* particles = o->addComponent<ParticleRenderer>();
    particles->sortingOrder = -2;
    particles->maxParticles = 64;
    particles->startColor = Color::clear();
    auto* trail = o->addComponent<TrailRenderer>();
    trail->sortingLayerName = "Effects";
    trail->time = 0.25f;
    trail->emitting = false;

    SceneObject* copy = instantiate(*o);
    auto* lineCopy = copy->getComponent<LineRenderer>();
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_EQ(lineCopy->positions(), line->positions());
    EXPECT_EQ(lineCopy->startWidth, 5);
    EXPECT_EQ(lineCopy->endWidth, 3);
    EXPECT_EQ(lineCopy->startColor, Color::yellow());
    EXPECT_EQ(lineCopy->endColor, Color::black());
    EXPECT_FALSE(lineCopy->useWorldSpace);
    EXPECT_TRUE(lineCopy->loop);
    EXPECT_EQ(lineCopy->sortingLayerName, "Road");
    EXPECT_EQ(lineCopy->sortingOrder, 7);
    // Compares the pointers: original and copy hold the same Material, so a parameter changed
    // through one shows in the other.
    EXPECT_EQ(lineCopy->material, line->material) << "assets are shared, not copied";
    auto* particlesCopy = copy->getComponent<ParticleRenderer>();
    // The lookups are asserted because the lines after them use the pointer.
    ASSERT_NE(particlesCopy, nullptr);
    EXPECT_EQ(particlesCopy->sortingOrder, -2);
    EXPECT_EQ(particlesCopy->maxParticles, 64);
    EXPECT_EQ(particlesCopy->startColor, Color::clear());
    auto* trailCopy = copy->getComponent<TrailRenderer>();
    ASSERT_NE(trailCopy, nullptr);
    EXPECT_EQ(trailCopy->sortingLayerName, "Effects");
    EXPECT_EQ(trailCopy->time, 0.25f);
    EXPECT_FALSE(trailCopy->emitting);
}

} // namespace
