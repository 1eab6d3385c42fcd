/*
 * Checks that PlaySpineAnim starts its named animation on the skeleton when the component itself
 * starts, and that a bad name or a missing skeleton only produces a log entry. The play() helper
 * adds the component and sets its fields; the first frame after that triggers the start.
 */
#include "components/PlaySpineAnim.h"
#include "support/ComponentFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace lumenkite::test {
namespace {

class PlaySpineAnimTest : public ComponentTest {
protected:
    PlaySpineAnimTest() {
        data->skeletonName = "dragon";
        data->addAnimation("idle", 1).addAnimation("roar", 0.5f);
        skeleton = object->addComponent<lk::SkeletonAnimation>();
        skeleton->skeletonData = data;
    }

    // The fields may be set after adding the component because nothing reads them until the first
    // frame.
    PlaySpineAnim& play(const char* anim, lk::SkeletonAnimation* target) {
        auto* p = object->addComponent<PlaySpineAnim>();
        p->spine = target;
        p->anim = anim;
        return *p;
    }

    std::shared_ptr<lk::SkeletonData> data = std::make_shared<lk::SkeletonData>();
    lk::SceneObject* object = lk::SceneObject::create("Dragon");
    lk::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(PlaySpineAnimTest, StartsTheAnimationLoopingOnTrackZeroBeforeTheFirstFrame) {
    play("roar", skeleton);
    EXPECT_EQ(skeleton->state().current(0), nullptr); // not before its start
    frames(1);
    auto entry = skeleton->state().current(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), "roar");
    EXPECT_TRUE(entry->loop());
    // Three more frames add 0.75 s, longer than one pass of "roar", so an entry that didn't loop
    // would be complete by now.
    frames(3); // loops on past its 0.5 s
    EXPECT_FALSE(entry->isComplete());
    EXPECT_GE(entry->completedLoops(), 1);
}

TEST_F(PlaySpineAnimTest, AnUnknownNameLeavesTheTrackPlaying) {
    auto idle = skeleton->state().setAnimation(0, "idle", false);
    play("sleep", skeleton);
    frames(1);
    // Comparing the entry itself, not its name, also rules out that "idle" was restarted.
    EXPECT_EQ(skeleton->state().current(0), idle);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "'dragon' has no animation named 'sleep'"));
}

TEST_F(PlaySpineAnimTest, WithoutASkeletonItOnlyWarns) {
    play("roar", nullptr);
    frames(1);
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "no skeleton set; animation 'roar'"));
    EXPECT_EQ(skeleton->state().current(0), nullptr);
}

} // namespace
} // namespace lumenkite::test
