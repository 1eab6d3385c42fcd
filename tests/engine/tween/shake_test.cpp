#include "TweenFixture.h"
#include "engine/tween/Shake.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace lk::test {
namespace {

class ShakeTest : public TweenTest {
protected:
    // Runs a started shake to its end, checking every frame's position against the strength
    // (snapping may round up to half a unit further); returns the positions seen.
    std::vector<Vec3> runToEnd(Tween& shake, Vec3 strength, bool snapping = false) {
        int completions = 0;
        shake.onComplete([&] { ++completions; });
        float slack = snapping ? 0.5f : 1e-4f;
        std::vector<Vec3> positions;
        while (shake.isActive() && positions.size() < 100) {
            frames(1);
            Vec3 p = target().localPosition();
            positions.push_back(p);
            EXPECT_LE(std::abs(p.x - start.x), strength.x + slack);
            EXPECT_LE(std::abs(p.y - start.y), strength.y + slack);
            EXPECT_LE(std::abs(p.z - start.z), strength.z + slack);
        }
        EXPECT_EQ(target().localPosition(), start); // exactly back where it started
        EXPECT_EQ(completions, 1);
        return positions;
    }

    Vec3 start{3.3f, -1.7f, 0.1f};
};

TEST_F(ShakeTest, StaysWithinItsStrengthAndEndsExactlyOnTheStart) {
    struct Case {
        const char* name;
        float duration;
        Vec3 strength;
        bool fadeOut;
        bool snapping;
    };
    const Case cases[] = {
        {"uniform", 2, {5, 5, 5}, true, false},
        {"flat", 2, {4, 1, 0}, true, false},
        {"no fade", 1.5f, {2, 2, 2}, false, false},
        {"snapping", 2, {6, 6, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target().setLocalPosition(start);
        auto shake = shakePosition(target(), c.duration, c.strength, 10, 90, c.snapping, c.fadeOut);
        std::vector<Vec3> positions = runToEnd(*shake, c.strength, c.snapping);
        EXPECT_EQ(positions.size(), static_cast<std::size_t>(c.duration / 0.25f));
        float furthest = 0;
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            Vec3 p = positions[i];
            furthest = std::max(furthest, (p - start).length());
            if (c.strength.z == 0 && !c.snapping) {
                EXPECT_EQ(p.z, start.z); // a flat shake stays in its plane
            }
            if (c.snapping) {
                EXPECT_EQ(p.x, std::round(p.x));
                EXPECT_EQ(p.y, std::round(p.y));
            }
        }
        EXPECT_GT(furthest, 0.5f); // it does move away on the way
    }
}

TEST_F(ShakeTest, CentresOnWhereTheTargetIsWhenItStartsAndRepeatsWithTheSameSeed) {
    auto positionsWithSeed = [&](std::uint64_t seed) {
        Tweens::get().setRandomSeed(seed);
        target().setLocalPosition({0, 0, 0});
        auto shake = shakePosition(target(), 1, 3);
        shake->setDelay(0.25f);
        target().setLocalPosition(start); // moved after creation: the shake centres on this
        return runToEnd(*shake, {3, 3, 3});
    };
    std::vector<Vec3> first = positionsWithSeed(7);
    EXPECT_EQ(first.size(), 5u); // the delay, then four frames of shaking
    EXPECT_EQ(positionsWithSeed(7), first);
    EXPECT_NE(positionsWithSeed(8), first);
}

} // namespace
} // namespace lk::test
