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
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        auto key = static_cast<Key>(k);
        EXPECT_EQ(parseKey(toString(key)), key) << toString(key);
    }
    EXPECT_EQ(parseKey("a"), Key::A);
    EXPECT_EQ(parseKey("Meta"), std::nullopt);
}
