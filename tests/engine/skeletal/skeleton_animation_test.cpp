/*
 * Tests the component that plays a skeleton's animations on a scene object, and the reading of
 * skeleton data from an asset file. The component takes its starting animation from its fields
 * when it wakes, then moves its playback state forward with game time in each frame. Data is
 * shared between components while each has its own state. The file test needs no player and checks
 * how bad animation entries are repaired.
 */
#include "engine/assets/AssetLoaders.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "support/PlayerFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace lk::test {
namespace {

class SkeletonAnimationTest : public PlayerTest {
protected:
    // Each frame lasts 0.25 s, a value that binary floating point holds exactly, so sums of frames
    // land precisely on the ends of animations.
    SkeletonAnimationTest() : PlayerTest(0.25) {
        data->skeletonName = "bird";
        data->addAnimation("fly", 1.0f).addAnimation("land", 0.5f);
    }

    // A skeleton on a new object, woken with `start` on track 0.
    SkeletonAnimation& place(const std::string& start, bool loop = true) {
        auto object = std::make_unique<SceneObject>("Bird");
        auto* skeleton = object->addComponent<SkeletonAnimation>();
        // The fields are set before the object is placed, because placing wakes the component and
        // waking starts the named animation.
        skeleton->skeletonData = data;
        skeleton->animationName = start;
        skeleton->loop = loop;
        // Ownership moves away here, but the object itself stays where it is in memory, so the
        // returned reference remains valid.
        SceneObject::placeDetached(std::move(object), nullptr);
        return *skeleton;
    }

    std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>();
};

TEST_F(SkeletonAnimationTest, StartsItsAnimationWhenWokenAndAdvancesWithGameTime) {
    SkeletonAnimation& skeleton = place("fly");
    auto entry = skeleton.state().current(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), "fly");
    EXPECT_TRUE(entry->loop());

    frames(2); // 0.5 s
    EXPECT_NEAR(entry->trackTime(), 0.5, 1e-6);

    player.time().setTimeScale(0.5f);
    skeleton.timeScale = 2;
    frames(2); // 0.25 s of game time, played twice as fast
    // The first two frames gave 0.5 s and these add 2 x 0.25 x 0.5 x 2 = 0.5 s. Landing exactly on
    // the end already counts as a completed loop.
    EXPECT_NEAR(entry->trackTime(), 1.0, 1e-6);
    EXPECT_EQ(entry->completedLoops(), 1);
}

TEST_F(SkeletonAnimationTest, APlayOnceAnimationCompletesInTheFrameLoop) {
    SkeletonAnimation& skeleton = place("land", false);
    int completions = 0;
    skeleton.state().current(0)->onComplete = [&](TrackEntry&) { ++completions; };
    // Four frames make 1 s, twice the length of "land", so a second completion would show if
    // playback started over.
    frames(4);
    EXPECT_TRUE(skeleton.state().current(0)->isComplete());
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonAnimationTest, AnUnknownStartingAnimationIsReported) {
    SkeletonAnimation& skeleton = place("swim");
    EXPECT_TRUE(logs.contains(log::Level::Error, "Skeleton 'bird' has no animation named 'swim'"));
    // A wrong name leaves the component usable with an empty track.
    EXPECT_EQ(skeleton.state().current(0), nullptr);
}

TEST_F(SkeletonAnimationTest, TheStateFollowsTheDataField) {
    SkeletonAnimation& skeleton = place("fly");
    auto other = std::make_shared<SkeletonData>();
    other->addAnimation("swim", 2);
    skeleton.skeletonData = other;
    // No frame has run since the field was assigned, so state() itself has to notice the new data.
    // Entries of the old data are dropped, as their animations may not exist in the new one.
    EXPECT_EQ(skeleton.state().data(), other.get());
    EXPECT_EQ(skeleton.state().current(0), nullptr);
    EXPECT_NE(skeleton.state().setAnimation(0, "swim", true), nullptr);
}

TEST_F(SkeletonAnimationTest, ACopyStartsAFreshStateOnTheSameData) {
    SkeletonAnimation& skeleton = place("fly");
    frames(1);
    SceneObject* copy = instantiate(*skeleton.sceneObject());
    auto* copied = copy->getComponent<SkeletonAnimation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->skeletonData, data);
    auto entry = copied->state().current(0);
    ASSERT_NE(entry, nullptr);
    // The original has already played 0.25 s, so zero shows that playback is not copied along with
    // the fields.
    EXPECT_EQ(entry->trackTime(), 0);
}

// Uses no fixture, so it registers the engine classes and captures the log itself, before the
// asset is loaded.
TEST(SkeletonDataFile, ReadsAsARecordAssetAndRepairsBadEntries) {
    registerEngineClasses();
    log::Capture logs;
    const char* text = R"({"format": "lumenkite-asset", "version": 1, "type": "SkeletonData",
        "fields": {"skeletonName": "frog", "animations": [
            {"name": "idle", "duration": 1.5},
            {"name": "jump", "duration": -2},
            {"name": "", "duration": 1},
            {"name": "idle", "duration": 9}]}})";
    auto data = assetAs<SkeletonData>(loadAssetFromBytes(text, "Assets/Spine/frog.asset"));
    ASSERT_NE(data, nullptr) << logs.dump();
    EXPECT_EQ(data->skeletonName, "frog");
    // Of four entries only the nameless one is removed. The second "idle" stays in the list, but a
    // lookup finds the first one with 1.5 s.
    ASSERT_EQ(data->animations.size(), 3u);
    EXPECT_EQ(data->findAnimation("idle")->duration, 1.5f);
    // The negative duration is raised to 0, which leaves "jump" usable as an animation without
    // length.
    EXPECT_EQ(data->findAnimation("jump")->duration, 0);
    EXPECT_EQ(data->findAnimation("walk"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Warning, "animation 'jump' has the duration -2"));
    EXPECT_TRUE(logs.contains(log::Level::Warning, "an animation without a name is ignored"));
    EXPECT_TRUE(logs.contains(log::Level::Warning, "animation 'idle' is listed twice"));
}

} // namespace
} // namespace lk::test
