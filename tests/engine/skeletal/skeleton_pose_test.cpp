/*
 * Poses a small arm skeleton and checks where its bones, pictures and draw order end up. Skeleton
 * and animation state share one data object. The usual path is setAnimation, then update to move
 * time on, then apply to write the pose into the skeleton. Events and queued animations already
 * show after update, while bones need apply. The last test loads the arm from a file and compares
 * its poses with those of the arm built in code.
 */
#include "SkeletonFixture.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/Skeleton.h"
#include "support/PlayerFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace lk::test {
namespace {

class SkeletonPoseTest : public ::testing::Test {
protected:
    // Declared first: members are built in order, and the skeleton and the state are both
    // constructed from it.
    std::shared_ptr<SkeletonData> data = armSkeleton();
    Skeleton skeleton{data};
    AnimationState state{data};

    // World position of the origin of bone 2. It reads stored world transforms, so call it after
    // state.apply, or after updateWorldTransform when setToSetupPose has changed the bones.
    Vec2 handAt() const { return skeleton.worldBones()[2].apply({0, 0}); }
    void expectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
};

TEST_F(SkeletonPoseTest, KeysInterpolateLinearSteppedAndBezierAtGivenTimes) {
    state.setAnimation(0, "raise", false);
    struct Case {
        float advance;
        Vec2 hand;
        float alpha;
        std::string handPicture;
        int firstDrawn;
    };
    // Advances add up, so the poses are taken at 0.25, 0.5 and 1 second. The angle grows evenly at
    // 90 degrees per second. The hand's distance is stepped: still 40 at 0.25 s, but 50 at 0.5 s,
    // which gives (50 * cos 45, 50 * sin 45) in the second row.
    const Case cases[] = {
        {0.25f, {40 * 0.92388f, 40 * 0.38268f}, 0.9f, "square", 0}, // 22.5 degrees, step held
        {0.25f, {50 * 0.70711f, 50 * 0.70711f}, 0.75f, "red", 1},   // 45 degrees, stepped out
        {0.5f, {0, 50}, 0.5f, "red", 1},                            // 90 degrees
    };
    for (const Case& c : cases) {
        state.update(c.advance);
        state.apply(skeleton);
        SCOPED_TRACE(c.advance);
        expectNear(handAt(), c.hand);
        // The symmetric bezier is at a quarter of the change a little before the middle, half at
        // the middle, all of it at the end.
        if (c.alpha == 0.75f) {
            EXPECT_NEAR(skeleton.slots()[0].color.a, 0.75f, 1e-3f);
        }
        EXPECT_EQ(skeleton.slots()[1].attachment, c.handPicture);
        EXPECT_EQ(skeleton.drawOrder().front(), c.firstDrawn);
    }
    EXPECT_NEAR(skeleton.slots()[0].color.a, 0.5f, 1e-3f);
    EXPECT_LT(easeKey("bezier", {0.42f, 0, 0.58f, 1}, 0.25f), 0.25f); // eased in
    // A stepped key shows no progress even at 0.99 of the way to the next.
    EXPECT_EQ(easeKey("stepped", {}, 0.99f), 0);

    // Resets the swapped picture as well as the bones. No apply follows, so the world transforms
    // are recomputed explicitly.
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    expectNear(handAt(), {40, 0});
    EXPECT_EQ(skeleton.slots()[1].attachment, "square");
}

TEST_F(SkeletonPoseTest, EventsFireWhenPassedAndAgainEachLoop) {
    std::vector<std::string> fired;
    state.onEvent = [&](TrackEntry& e, const EventKey& k) {
        fired.push_back(e.animationName() + ":" + k.name + ":" + std::to_string(k.intValue));
    };
    state.setAnimation(0, "raise", true);
    // Goes from 0 to 0.5 and passes "lift" at 0.25. The next update runs to 1.5, over the end of
    // the one-second loop, and the events still come in time order. They fire from update, without
    // any apply.
    state.update(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"raise:lift:1"}));
    state.update(1); // passes "top" at 1 and "lift" at 1.25
    EXPECT_EQ(fired, (std::vector<std::string>{"raise:lift:1", "raise:top:2", "raise:lift:1"}));
}

TEST_F(SkeletonPoseTest, QueuedAnimationsFollowAndCrossFadesMixThePoses) {
    std::shared_ptr<TrackEntry> raise = state.setAnimation(0, "raise", false);
    std::shared_ptr<TrackEntry> rest = state.addAnimation(0, "rest", true);
    EXPECT_EQ(state.current(0), raise);
    state.update(0.75f);
    EXPECT_EQ(state.current(0), raise);
    state.update(0.25f);
    EXPECT_EQ(state.current(0), rest); // after raise's one second

    // The pair reads from, to: going from "rest" to "raise" takes one second, during which the new
    // entry keeps "rest" as mixingFrom.
    state.setMix("rest", "raise", 1);
    std::shared_ptr<TrackEntry> again = state.setAnimation(0, "raise", false);
    EXPECT_EQ(again->mixingFrom(), rest);
    state.update(0.5f); // raise at 45 degrees, half mixed over rest's -90
    state.apply(skeleton);
    // The weight is 0.5 half way through the fade: -90 + 135 * 0.5 = -22.5 degrees.
    EXPECT_NEAR(skeleton.bones()[1].rotation, -90 + (45 + 90) * 0.5f, 1e-3f);
    state.update(0.5f);
    EXPECT_EQ(again->mixingFrom(), nullptr); // the fade is over
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].rotation, 90, 1e-3f);

    // A higher track keys over a lower one; clearing it gives the lower one back.
    state.setAnimation(1, "rest", true);
    // No time passes here, so apply alone brings in the new track. Below it "raise" has finished
    // and holds its last angle, 90.
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].rotation, -90, 1e-3f);
    state.clearTrack(1);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].rotation, 90, 1e-3f);
}

TEST_F(SkeletonPoseTest, SkinsSwapPicturesAndBadDataIsRepaired) {
    EXPECT_TRUE(skeleton.setSkin("big"));
    EXPECT_EQ(skeleton.attachment(1)->size.x, 20);    // from "big"
    EXPECT_EQ(skeleton.attachment(0)->sprite, "red"); // not in "big": from "default"
    EXPECT_FALSE(skeleton.setSkin("nope"));
    EXPECT_EQ(skeleton.skin(), "big");

    log::Capture logs;
    SkeletonData bad;
    // Bone "a" names a parent that stands after it in the list, so the link is dropped and "a"
    // becomes a root. The NaN coordinate becomes 0, the slot on an unknown bone moves to the first
    // bone, and the events, given at 2 and then 1, are sorted by time.
    bad.bones = {{"a", "later", {0, 0}, 0, {1, 1}}, {"later", "", {NAN, 1}, 0, {1, 1}}};
    bad.slots = {{"s", "missing", "", {1, 1, 1, 1}}};
    bad.animations = {SkeletonAnimationInfo{}};
    bad.animations[0].name = "keys";
    bad.animations[0].events = {{2, "b", 0, 0, ""}, {1, "a", 0, 0, ""}};
    bad.onAfterLoad();
    EXPECT_EQ(bad.bones[0].parent, "");
    EXPECT_EQ(bad.bones[1].position.x, 0);
    EXPECT_EQ(bad.slots[0].bone, "a");
    EXPECT_EQ(bad.animations[0].events.front().name, "a");
    EXPECT_EQ(bad.animations[0].duration, 2); // from the last key
    EXPECT_TRUE(logs.contains(log::Level::Warning, "becomes a root"));
}

} // namespace
} // namespace lk::test

namespace lk::test {
namespace {

// The file form of the fixture skeleton (tests/engine/data/skeletal/arm.asset) reads into the
// same data the fixture builds in code, and poses the same.
TEST(SkeletonFile, TheFixtureFileReadsIntoTheSameSkeleton) {
    registerEngineClasses();
    struct Atlas final : AssetResolver {
        std::shared_ptr<SpriteAtlas> atlas = twoColourAtlas();
        std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc&) override {
            // Null for other paths, so getting this atlas back shows that the file's reference was
            // resolved by its path.
            return path == "Assets/Art/arm.spriteatlas" ? atlas : nullptr;
        }
    } resolver;
    std::ifstream in(std::string(LK_TEST_DATA_DIR) + "/skeletal/arm.asset");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    log::Capture logs;
    auto file = assetAs<SkeletonData>(loadAssetFromBytes(text, "Assets/Spine/arm.asset", &resolver));
    ASSERT_NE(file, nullptr) << logs.dump();
    EXPECT_EQ(file->atlas, resolver.atlas);
    EXPECT_EQ(file->findAnimation("raise")->duration, 1); // the last key's time
    EXPECT_EQ(file->findAnimation("raise")->events.front().name, "lift"); // sorted
    auto code = armSkeleton();
    for (float t : {0.0f, 0.3f, 0.6f, 1.0f}) {
        // Built afresh for each time, so a pose comes from a single update from 0 and not from
        // earlier rounds.
        Skeleton a{file};
        Skeleton b{code};
        AnimationState sa{file};
        AnimationState sb{code};
        sa.setAnimation(0, "raise", false);
        sb.setAnimation(0, "raise", false);
        sa.update(t);
        sb.update(t);
        sa.apply(a);
        sb.apply(b);
        for (std::size_t i = 0; i < 3; ++i) {
            Vec2 pa = a.worldBones()[i].apply({0, 0});
            Vec2 pb = b.worldBones()[i].apply({0, 0});
            EXPECT_NEAR(pa.x, pb.x, 1e-4f) << t;
            EXPECT_NEAR(pa.y, pb.y, 1e-4f) << t;
        }
        EXPECT_NEAR(a.slots()[0].color.a, b.slots()[0].color.a, 1e-5f);
        EXPECT_EQ(a.slots()[1].attachment, b.slots()[1].attachment);
        EXPECT_EQ(a.drawOrder(), b.drawOrder());
    }
}

} // namespace
} // namespace lk::test
