/*
 * Casts rays at box colliders built in a live scene and compares hit, distance, point and normal
 * with values worked out by hand or derived from the Transform. The fixture's box() creates an
 * object with a collider, and physics::raycast and raycastAll then find it without any further
 * registration or frame being run. Colliders stay findable until their objects are destroyed, so
 * tests that loop over cases destroy their objects at the end of each round.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "support/PlayerFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace lk;

namespace {

constexpr float kTolerance = 1e-4f;

// Compares by component, so a failure shows which axis is off; `what` names the case.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

class RaycastTest : public test::PlayerTest {
protected:
    // The position is local to `parent` when one is given, otherwise it is the world position. The
    // returned collider belongs to its scene object, which tests reach through sceneObject() to
    // destroy it.
    BoxCollider* box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1},
                     SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::create(name);
        if (parent != nullptr) {
            o->setParent(parent, false);
        }
        o->transform().setLocalPosition(position);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        return c;
    }

    // A unit direction, so distances are world units along z: a unit box centred at z = 5 is
    // entered at 5 - 0.5 = 4.5.
    const Ray alongZ{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(RaycastTest, NearestHitComesFirstAndAllHitsAreSortedByDistance) {
    // Made out of distance order, so that registry order cannot pass for sorting.
    box("far", {0, 0, 15});
    box("near", {0, 0, 5});
    box("middle", {0, 0, 10});
    // Spans x from 2.5 to 3.5, clear of the ray at x = 0, so three hits are expected from four
    // boxes.
    box("aside", {3, 0, 10});

    auto nearest = physics::raycast(alongZ);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->sceneObject()->name(), "near");
    EXPECT_FLOAT_EQ(nearest->distance, 4.5f);
    expectNear(nearest->point, {0, 0, 4.5f}, "point");
    expectNear(nearest->normal, {0, 0, -1}, "normal");

    auto all = physics::raycastAll(alongZ);
    ASSERT_EQ(all.size(), 3u);
    const char* names[] = {"near", "middle", "far"};
    const float distances[] = {4.5f, 9.5f, 14.5f};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].sceneObject()->name(), names[i]);
        EXPECT_FLOAT_EQ(all[i].distance, distances[i]);
    }
}

TEST_F(RaycastTest, CollidersThatTakeNoPartAreSkipped) {
    struct Case {
        const char* what;
        // Takes the front box out of the query in one particular way.
        std::function<void(Player&, BoxCollider&)> exclude;
        // Cases that leave this out query all layers, so the exclusion must come from the collider
        // or its object.
        std::uint32_t layerMask = physics::kAllLayers;
    };
    const Case cases[] = {
        {"disabled collider", [](Player&, BoxCollider& c) { c.setEnabled(false); }},
        {"inactive object", [](Player&, BoxCollider& c) { c.sceneObject()->setActive(false); }},
        {"inactive parent",
         [](Player&, BoxCollider& c) {
             SceneObject* parent = SceneObject::create("parent");
             // The object itself stays active here; being under an inactive parent must be enough
             // to exclude it.
             c.sceneObject()->setParent(parent);
             parent->setActive(false);
         }},
        {"object being destroyed", [](Player& p, BoxCollider& c) { p.destroy(*c.sceneObject()); }},
        {"layer left out of the mask", [](Player&, BoxCollider& c) { c.layer = 3; }, ~(1u << 3)},
    };
    for (const Case& k : cases) {
        // The front box is nearer and would win if it still took part, so hitting the back one
        // proves that the exclusion worked and that the ray carries on behind it.
        BoxCollider* front = box("front", {0, 0, 5});
        BoxCollider* back = box("back", {0, 0, 10});
        k.exclude(player, *front);
        auto hit = physics::raycast(alongZ, physics::kInfinity, k.layerMask);
        ASSERT_TRUE(hit) << k.what;
        EXPECT_EQ(hit->collider, back) << k.what;
        EXPECT_EQ(physics::raycastAll(alongZ, physics::kInfinity, k.layerMask).size(), 1u)
            << k.what;
        player.destroyImmediate(*back->sceneObject());
        // The "inactive parent" case puts front under a new object, so the root is destroyed to
        // take that parent along. In the other cases the root is front's own object.
        player.destroyImmediate(*front->sceneObject()->root());
    }
    // Uses the default mask and distance, so a collider left over from any round on the z axis
    // would be found here.
    EXPECT_FALSE(physics::raycast(alongZ)) << "destroyed colliders leave the registry";
}

TEST_F(RaycastTest, RotatedScaledAndNestedBoxesAreHitOnTheirWorldSurface) {
    struct Case {
        const char* what;
        Vec3 eulerDegrees;
        Vec3 scale;
        Vec3 parentScale;
        Vec3 boxCenter;
        Vec3 boxSize;
        Ray ray;
        float distance;
        Vec3 normal;
    };
    // sin 45° = cos 45°, which makes (r, r, 0) a unit vector.
    const float r = 0.70710678f;
    // Distances follow from the scaled half size. Stretched along x: half width 0.5 * 4 = 2,
    // entered at x = -2, 8 from -10. Turned 90 degrees: the long side now lies along world y, so
    // 10 - 2 = 8. Scaled parent: the centre moves to x = 2 and the half depth becomes 1, so from z
    // = -10 to -1 is 9. Mirrored: half width 1, so 10 - 1 = 9, and the normal must still point out
    // of the box at +x.
    const Case cases[] = {
        {"stretched along x",
         {},
         {4, 1, 1},
         {1, 1, 1},
         {},
         {1, 1, 1},
         Ray{{-10, 0, 0}, {1, 0, 0}},
         8,
         {-1, 0, 0}},
        {"turned 45 degrees about z, hit on a face",
         {0, 0, 45},
         {1, 1, 1},
         {1, 1, 1},
         {},
         {2, 2, 2},
         Ray{{10 * r, 10 * r, 0}, {-r, -r, 0}},
         9,
         {r, r, 0}},
        {"turned 90 degrees about z and stretched along its own x",
         {0, 0, 90},
         {4, 1, 1},
         {1, 1, 1},
         {},
         {1, 1, 1},
         Ray{{0, 10, 0}, {0, -1, 0}},
         8,
         {0, 1, 0}},
        {"centre offset in local units of a scaled parent",
         {},
         {1, 1, 1},
         {2, 2, 2},
         {1, 0, 0},
         {1, 1, 1},
         Ray{{2, 0, -10}, {0, 0, 1}},
         9,
         {0, 0, -1}},
        {"flat rectangle (size 0 in z)",
         {},
         {1, 1, 1},
         {1, 1, 1},
         {},
         {50, 50, 0},
         Ray{{20, -20, -60}, {0, 0, 1}},
         60,
         {0, 0, -1}},
        {"mirrored by a negative scale",
         {},
         {-2, 1, 1},
         {1, 1, 1},
         {},
         {1, 1, 1},
         Ray{{10, 0, 0}, {-1, 0, 0}},
         9,
         {1, 0, 0}},
    };
    for (const Case& k : cases) {
        SceneObject* parent = SceneObject::create("parent");
        parent->transform().setLocalScale(k.parentScale);
        // The box hangs under the scaled parent, so destroying the parent at the end of the round
        // removes it as well.
        BoxCollider* c = box(k.what, {}, k.boxSize, parent);
        c->center = k.boxCenter;
        c->transform()->setLocalEulerAngles(k.eulerDegrees);
        c->transform()->setLocalScale(k.scale);

        auto hit = physics::raycast(k.ray);
        ASSERT_TRUE(hit) << k.what;
        EXPECT_NEAR(hit->distance, k.distance, kTolerance) << k.what;
        // The table's ray directions have length 1, so the expected point is origin + direction *
        // distance and needs no column of its own.
        expectNear(hit->point, k.ray.pointAt(k.distance), k.what);
        expectNear(hit->normal, k.normal, k.what);
        player.destroyImmediate(*parent);
    }
}

// Whatever the hierarchy, the hit lies on the box's surface as the object's Transform places it.
TEST_F(RaycastTest, HitsAgreeWithTheTransformInDeepTurnedAndStretchedHierarchies) {
    // Uneven scales above turned children skew the leaf box, so in world space its corners need
    // not be right angles. The table of simple cases does not cover this.
    SceneObject* top = SceneObject::create("top");
    top->transform().setLocalPosition({5, -3, 2});
    top->transform().setLocalEulerAngles({10, 70, -20});
    top->transform().setLocalScale({2, 1, 3});
    SceneObject* middle = SceneObject::create("middle");
    middle->setParent(top, false);
    middle->transform().setLocalPosition({1, 2, -1});
    middle->transform().setLocalEulerAngles({-35, 0, 50});
    middle->transform().setLocalScale({0.5f, 2, 1});
    BoxCollider* c = box("leaf", {-2, 0.5f, 1}, {1, 2, 0.5f}, middle);
    c->transform()->setLocalEulerAngles({15, -25, 5});
    c->center = {0.25f, 0, 0};

    // Aiming at the transformed centre guarantees that a ray from any outside point meets the box,
    // whatever the hierarchy does to it.
    Vec3 worldCenter = c->transform()->transformPoint(c->center);
    const Vec3 froms[] = {{0, 0, -50}, {40, 10, 0}, {-20, -30, 25}, {0, 60, 0}};
    for (Vec3 from : froms) {
        // The direction is not normalised: its length is the distance from the start to the
        // centre, and the ray must hit all the same.
        auto hit = physics::raycast(Ray{from, worldCenter - from});
        ASSERT_TRUE(hit);
        // Back in the collider's own space, relative to its centre, the box is axis-aligned again
        // and its half size is simply (0.5, 1, 0.25).
        Vec3 local = c->transform()->inverseTransformPoint(hit->point) - c->center;
        Vec3 half = c->size * 0.5f;
        // The largest ratio of offset to half size is 1 exactly on a face, below 1 inside and
        // above 1 outside. A local offset of (0.5, 0.3, 0.1) gives max(1, 0.3, 0.4) = 1.
        float outside = std::max(
            {std::abs(local.x) / half.x, std::abs(local.y) / half.y, std::abs(local.z) / half.z});
        EXPECT_NEAR(outside, 1, 1e-3f)
            << "on the surface, seen from " << from.x << "," << from.y << "," << from.z;
        // A surface met from outside has its normal against the ray, so the dot product is
        // negative. This catches a normal that was flipped on the way to world space.
        EXPECT_LT(dot(hit->normal, worldCenter - from), 0) << "facing the ray";
    }
}

TEST_F(RaycastTest, ARayStartingInsideABoxHitsOnlyWhatLiesBeyond) {
    // Covers z from -2 to 2, so the ray starts inside; the face it leaves through at z = 2 must
    // not count as a hit.
    box("around the origin", {0, 0, 0}, {4, 4, 4});
    BoxCollider* beyond = box("beyond", {0, 0, 10});

    auto hit = physics::raycast(alongZ);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, beyond);
    EXPECT_EQ(physics::raycastAll(alongZ).size(), 1u);
}

TEST_F(RaycastTest, MaxDistanceLimitsWhereTheRayMayEnter) {
    box("target", {0, 0, 10}); // entered at 9.5
    struct Case {
        float maxDistance;
        bool hits;
    };
    // The limit is inclusive: 9.5 still reaches the face while 9.4 falls short. Zero and negative
    // limits hit nothing and are no error.
    for (Case k :
         {Case{9.4f, false}, Case{9.5f, true}, Case{100, true}, Case{0, false}, Case{-1, false}}) {
        EXPECT_EQ(physics::raycast(alongZ, k.maxDistance).has_value(), k.hits) << k.maxDistance;
        EXPECT_EQ(physics::raycastAll(alongZ, k.maxDistance).size(), k.hits ? 1u : 0u)
            << k.maxDistance;
    }
}

TEST_F(RaycastTest, RaysThatMissHitNothing) {
    box("target", {0, 0, 10});
    // The third ray climbs 1 for every 0.05 in z, so at the box's front face, z = 9.5, it is
    // already at y = 190. The last has no length and must give an empty result as well.
    const Ray misses[] = {
        {{0, 0, 0}, {0, 0, -1}},    // pointing away
        {{0, 2, 0}, {0, 0, 1}},     // parallel, beside the box
        {{0, 0, 0}, {0, 1, 0.05f}}, // passing over it
        {{0, 0, 0}, {0, 0, 0}},     // no direction
    };
    for (const Ray& ray : misses) {
        EXPECT_FALSE(physics::raycast(ray));
        EXPECT_TRUE(physics::raycastAll(ray).empty());
    }
}

// Copies are made from the reflected fields: a copied collider is hit where the original is.
TEST_F(RaycastTest, ACopiedColliderKeepsItsShapeLayerAndEnabledState) {
    BoxCollider* original = box("original", {0, 0, 10}, {2, 2, 4});
    original->center = {0, 0, -1};
    original->layer = 5;
    original->setEnabled(false);
    SceneObject* copy = instantiate(*original->sceneObject());
    auto* copied = copy->getComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    // The original is disabled too, so any hit would come from a copy that lost its enabled state.
    EXPECT_FALSE(physics::raycast(alongZ)) << "the copy is disabled too";

    copied->setEnabled(true);
    // The original stays disabled, so this hit can only be the copy, and the mask admits layer 5
    // alone.
    auto hit = physics::raycast(alongZ, physics::kInfinity, 1u << 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, copied);
    // The copy's centre is at z = 10 - 1 = 9 and its half depth is 2, so it is entered at 7.
    // Losing the offset would give 8, losing the size 8.5.
    EXPECT_FLOAT_EQ(hit->distance, 7);
    // With all layers but 5 the copy is missed, which shows that its layer was copied.
    EXPECT_FALSE(physics::raycast(alongZ, physics::kInfinity, ~(1u << 5)));
}

} // namespace
