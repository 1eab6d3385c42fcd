/*
 * Checks that ScreenSlide passes the first active touch on to its static down, drag and up
 * callbacks. Tests queue touch events on the simulated player and run a frame, in which the
 * components read them; the fixture's listeners write each call into a list of strings such as
 * "drag 5,-3" for comparison.
 */
#include "components/ScreenSlide.h"
#include "support/ComponentFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lumenkite::test {
namespace {

using lk::TouchPhase;
using lk::Vec2;

class ScreenSlideTest : public ComponentTest {
protected:
    ScreenSlideTest() {
        lk::SceneObject::create("Slide")->addComponent<ScreenSlide>();
        ScreenSlide::onTouchDown = [this](Vec2 p) { note("down", p); };
        ScreenSlide::onTouchDrag = [this](Vec2 p) { note("drag", p); };
        ScreenSlide::onTouchUp = [this](Vec2 p) { note("up", p); };
    }
    // The callbacks are static and hold a pointer to this fixture, so they must be cleared before
    // it goes away or a later touch would call into a dead object.
    ~ScreenSlideTest() override {
        ScreenSlide::onTouchDown = nullptr;
        ScreenSlide::onTouchDrag = nullptr;
        ScreenSlide::onTouchUp = nullptr;
    }

    void note(const char* what, Vec2 p) {
        calls.push_back(fmt::format("{} {},{}", what, p.x, p.y));
    }
    void touch(int finger, TouchPhase phase, Vec2 at) {
        player.input().queueTouch(finger, phase, at);
    }

    std::vector<std::string> calls;
};

TEST_F(ScreenSlideTest, ReportsOnlyTheFirstTouchByItsPhase) {
    struct Frame {
        const char* name;
        std::vector<lk::Touch> events; // finger, position, (unused delta), phase
        std::vector<std::string> calls;
    };
    // The rows form one continuous story and can't be reordered, since a drag is measured from the
    // finger's last position. Finger 0 goes from (10, 20) to (15, 17), which gives 5,-3. Finger 1
    // is reported only once finger 0 has left, and moving from (310, 420) to (300, 400) gives
    // -10,-20.
    const Frame script[] = {
        {"two fingers go down",
         {{0, {10, 20}, {}, TouchPhase::Began}, {1, {300, 400}, {}, TouchPhase::Began}},
         {"down 10,20"}},
        {"only the second finger moves", {{1, {310, 420}, {}, TouchPhase::Moved}}, {}},
        {"the first finger moves: its delta",
         {{0, {15, 17}, {}, TouchPhase::Moved}},
         {"drag 5,-3"}},
        {"nothing moves", {}, {}},
        {"the first finger lifts", {{0, {16, 18}, {}, TouchPhase::Ended}}, {"up 16,18"}},
        {"the second finger is first now",
         {{1, {300, 400}, {}, TouchPhase::Moved}},
         {"drag -10,-20"}},
        {"a cancelled touch reports nothing", {{1, {300, 400}, {}, TouchPhase::Canceled}}, {}},
        {"no touch at all", {}, {}},
    };
    for (const Frame& f : script) {
        SCOPED_TRACE(f.name);
        calls.clear();
        for (const lk::Touch& t : f.events) {
            touch(t.fingerId, t.phase, t.position);
        }
        frames(1);
        EXPECT_EQ(calls, f.calls);
    }
}

TEST_F(ScreenSlideTest, MissingListenersAreSkippedAndEveryComponentFires) {
    ScreenSlide::onTouchDown = nullptr;
    lk::SceneObject::create("Second")->addComponent<ScreenSlide>();
    touch(0, TouchPhase::Began, {1, 2});
    frames(1);
    EXPECT_TRUE(calls.empty());

    touch(0, TouchPhase::Ended, {3, 4});
    frames(1);
    // Two components share the one static listener, so a single lifted finger is noted twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"up 3,4", "up 3,4"}));
}

TEST_F(ScreenSlideTest, AListenerMayRemoveItselfWhileItRuns) {
    std::string seen;
    std::string label = "a label long enough to live on the heap, not in the string itself";
    // Clearing the callback would destroy the captured label if the component called the stored
    // function in place. The callable being run has to outlive the assignment.
    ScreenSlide::onTouchDown = [&seen, label](Vec2) {
        ScreenSlide::onTouchDown = nullptr;
        seen = label; // reads its own capture after the callback was cleared
    };
    touch(0, TouchPhase::Began, {1, 1});
    frames(1);
    EXPECT_EQ(seen, label);
    EXPECT_FALSE(ScreenSlide::onTouchDown);
}

} // namespace
} // namespace lumenkite::test
