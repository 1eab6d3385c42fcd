/*
 * Feeds queued key, text, mouse and touch events to an Input and checks what each frame sees of
 * them. The tests repeat one cycle: queue events, call beginFrame, then read the state. Presses,
 * releases, text and movement are reported for one frame, while a held key or a resting finger
 * stays until its release.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace lk;

TEST(InputTest, KeysChangeStateOnlyAtTheFrameStart) {
    Input in;
    in.queueKeyDown(Key::F8);
    EXPECT_FALSE(in.getKey(Key::F8)) << "queued events wait for the next frame";
    in.beginFrame();
    EXPECT_TRUE(in.getKeyDown(Key::F8));
    EXPECT_TRUE(in.getKey(Key::F8));
    EXPECT_FALSE(in.getKeyUp(Key::F8));
    in.queueKeyDown(Key::F8); // auto-repeat of a held key
    in.beginFrame();
    EXPECT_FALSE(in.getKeyDown(Key::F8));
    EXPECT_TRUE(in.getKey(Key::F8));
    in.queueKeyUp(Key::F8);
    // Press and release arrive before the same beginFrame, and both must be reported. Keeping just
    // the final state would lose the tap.
    in.queueKeyDown(Key::F9);
    in.queueKeyUp(Key::F9); // a tap within one frame
    in.queueText("é");
    in.beginFrame();
    EXPECT_TRUE(in.getKeyUp(Key::F8));
    EXPECT_FALSE(in.getKey(Key::F8));
    EXPECT_TRUE(in.getKeyDown(Key::F9));
    EXPECT_TRUE(in.getKeyUp(Key::F9));
    EXPECT_EQ(in.inputString(), "é");
    in.beginFrame();
    EXPECT_FALSE(in.getKeyUp(Key::F8));
    EXPECT_FALSE(in.getKeyDown(Key::F9));
    EXPECT_EQ(in.inputString(), "");
}

TEST(InputTest, KeyNamesRoundTrip) {
    // The loop needs the values from 1 up to Count to be contiguous. Two keys sharing a name would
    // fail here, as the name can parse back to only one of them.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        auto key = static_cast<Key>(k);
        EXPECT_EQ(parseKey(toString(key)), key) << toString(key);
    }
    EXPECT_EQ(parseKey("a"), Key::A);
    EXPECT_EQ(parseKey("Meta"), std::nullopt);
}

TEST(InputTest, MouseButtonsAndPointer) {
    Input in;
    in.queueMouseMove({10, 20});
    in.queueMouseButton(MouseButton::Left, true);
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(in.getMouseButton(MouseButton::Left));
    EXPECT_EQ(in.mousePosition(), (Vec2{10, 20}));
    // The first delta equals the position, so movement is measured from (0, 0). The next is (15 -
    // 10, 20 - 20) = (5, 0).
    EXPECT_EQ(in.mouseDelta(), (Vec2{10, 20}));
    in.queueMouseMove({15, 20});
    in.queueMouseButton(MouseButton::Left, false);
    in.beginFrame();
    EXPECT_FALSE(in.getMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(in.getMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(in.mouseDelta(), (Vec2{5, 0}));
    in.beginFrame();
    EXPECT_FALSE(in.getMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(in.mouseDelta(), (Vec2{0, 0}));
}

TEST(InputTest, TouchesKeepTheirPhasesAndDeltas) {
    Input in;
    in.queueTouch(0, TouchPhase::Began, {100, 200});
    // The phase stays Began, so the start of the touch is not lost, while the position is already
    // the latest one.
    in.queueTouch(0, TouchPhase::Moved, {110, 200}); // moved within the frame it began
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].position, (Vec2{110, 200}));

    in.queueTouch(1, TouchPhase::Began, {5, 5});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[0].deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(in.touches()[1].fingerId, 1);

    in.queueTouch(0, TouchPhase::Moved, {130, 190});
    in.queueTouch(1, TouchPhase::Ended, {5, 5});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // Measured from the previous frame's position: 130 - 110 = 20 and 190 - 200 = -10.
    EXPECT_EQ(in.touches()[0].deltaPosition, (Vec2{20, -10}));
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Ended) << "listed in the frame it ended";
    // The ended touch is dropped only now, one frame after it was reported.
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1u);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
}
