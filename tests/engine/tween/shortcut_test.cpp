/*
 * Runs the tween shortcuts for text, paths, punches and component properties frame by frame and
 * compares what they wrote with values worked out by hand. A frame lasts a quarter of a second, so
 * a one-second tween is sampled at 0.25, 0.5, 0.75 and 1. Apart from the punch, the tweens are set
 * to linear easing, which makes the share of time passed also the share of the way covered.
 */
#include "TweenFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/UIRect.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/StringTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lk::test {
namespace {

using ShortcutTest = TweenTest;

TEST_F(ShortcutTest, TextsOverwriteLeftToRightOrScramble) {
    std::string text = "hello";
    std::vector<std::string> seen;
    // The setter only records and never changes text, so the list holds one entry for each frame,
    // in order.
    tweenText([&] { return text; }, [&](std::string t) { seen.push_back(t); }, "world", 1)
        ->setEase(Ease::Linear);
    frames(4);
    // round(0.25 * 5) = 1, round(2.5) = 3, round(3.75) = 4, then the end text.
    EXPECT_EQ(seen, (std::vector<std::string>{"wello", "worlo", "worlo", "world"}));

    seen.clear();
    // Half a second is two frames. After the first, round(0.5 * 4) = 2 characters of the end text
    // stand and the other two are random digits, so only their kind and the total length can be
    // checked.
    tweenText([] { return std::string("ab"); }, [&](std::string t) { seen.push_back(t); }, "1234",
              0.5f, ScrambleMode::Numerals)
        ->setEase(Ease::Linear);
    frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].substr(0, 2), "12");
    EXPECT_EQ(seen[0].size(), 4u);
    EXPECT_NE(seen[0].find_first_not_of("0123456789"), 0u);
    EXPECT_EQ(seen[0].find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(seen[1], "1234");

    seen.clear();
    // One code point turns into two. Halfway, round(0.5 * 2) = 1 of them is shown, and it has
    // already replaced the whole start text.
    tweenText([] { return std::string("ü"); }, [&](std::string t) { seen.push_back(t); }, "日本",
              0.5f)
        ->setEase(Ease::Linear);
    frames(1);
    EXPECT_EQ(seen.back(), "日"); // code points, not bytes
}

TEST_F(ShortcutTest, PathsRunAtEvenSpeedAndLookAlongTheWay) {
    // The path starts at the target's own position, the origin, and has two legs of 2 units each.
    // The corner falls at half time, where the direction changes, so the checks sit at a quarter
    // and three quarters, in the middle of each leg.
    auto path =
        tweenPath(target(), {{2, 0, 0}, {2, 2, 0}}, 1, PathType::Linear, PathMode::Sidescroller2D);
    path->setEase(Ease::Linear);
    frames(1);
    EXPECT_NEAR(position().x, 1, 1e-5f); // a quarter of the 4 units
    EXPECT_NEAR(target().localEulerAngles().z, 0, 1e-3f);
    frames(2);
    EXPECT_NEAR(position().x, 2, 1e-5f);
    EXPECT_NEAR(position().y, 1, 1e-5f);
    EXPECT_NEAR(target().localEulerAngles().z, 90, 1e-2f); // facing up the second leg
    frames(1);
    EXPECT_EQ(position(), (Vec3{2, 2, 0}));

    target().setPosition({0, 0, 0});
    // Back at the origin, the curve has chords of sqrt(2) each, about 2.83 together, just above
    // the bound used for its length below.
    auto curve =
        tweenPath(target(), {{1, 1, 0}, {2, 0, 0}}, 1, PathType::CatmullRom, PathMode::Ignore);
    curve->setEase(Ease::Linear);
    frames(1);
    // The curve passes through its waypoint, and is longer than the straight legs' chords.
    bool throughWaypoint = false;
    // A curve of about 3 units cut into 1000 steps gives points some 0.003 apart, fine enough not
    // to step over the 0.01 radius around the waypoint.
    for (int i = 0; i <= 1000; ++i) {
        Vec3 p = curve->pointAt(static_cast<float>(i) / 1000);
        throughWaypoint |= (p - Vec3{1, 1, 0}).length() < 0.01f;
    }
    EXPECT_TRUE(throughWaypoint);
    EXPECT_GT(curve->length(), 2.8f);
}

TEST_F(ShortcutTest, PunchesSwingAndComeBack) {
    target().setLocalPosition({1, 0, 0});
    // The offset is 2 * sin(2 pi s) * (1 - s), where s is the share of time passed. Swings to the
    // far side are also multiplied by the last argument, 0.5.
    punchPosition(target(), {0, 2, 0}, 1, 2, 0.5f);
    frames(1); // s = 0.25: sin(pi / 2) = 1, times 0.75
    EXPECT_NEAR(position().y, 1.5f, 1e-5f);
    frames(2); // s = 0.75: sin(3 pi / 2) = -1, halved, times 0.25
    EXPECT_NEAR(position().y, -0.25f, 1e-5f);
    frames(1);
    EXPECT_EQ(position(), (Vec3{1, 0, 0}));
}

TEST_F(ShortcutTest, ObjectShortcutsReachTheirProperties) {
    SceneObject* ui = SceneObject::create("ui", true);
    auto* image = ui->addComponent<Image>();
    UIRect& rect = *ui->uiRect();
    tweenAnchoredPosition(rect, {40, 0}, 1)->setEase(Ease::Linear);
    tweenSizeDelta(rect, {200, 100}, 1)->setEase(Ease::Linear);
    tweenFade(*image, 0, 1)->setEase(Ease::Linear);
    auto* camera = SceneObject::create("cam")->addComponent<Camera>();
    camera->orthographicSize = 5;
    tweenOrthographicSize(*camera, 9, 1)->setEase(Ease::Linear);
    auto* line = SceneObject::create("line")->addComponent<LineRenderer>();
    tweenLineColors(*line, Color::black(), Color{1, 0, 0, 0}, 1)->setEase(Ease::Linear);
    auto material = std::make_shared<Material>("ui");
    tweenMaterialFloat(material, "glow", 2, 1)->setEase(Ease::Linear);
    // Half of each way: the size goes from 100 to 200 wide, the view from 5 to 9, and the line's
    // colours start from opaque white. The material's value counts up from 0 although nothing set
    // it before.
    frames(2);
    EXPECT_EQ(rect.anchoredPosition(), (Vec2{20, 0}));
    EXPECT_EQ(rect.sizeDelta(), (Vec2{150, 100}));
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7);
    EXPECT_EQ(line->startColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(line->endColor, (Color{1, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(material->getFloat("glow"), 1);
    // The camera's tween is at 0.75 s after the next frame and must still be running: destroying
    // one object leaves the tweens of others alone.
    player.destroy(*ui);
    frames(1);
    EXPECT_EQ(Tweens::get().tweensOfTarget(*camera).size(), 1u);
}

} // namespace
} // namespace lk::test
