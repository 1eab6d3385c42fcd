/*
 * Checks how MaskImage and Guide_Circle turn a target rectangle into a circle's centre and radius
 * on a material. Most tests read the fed values back from the material or the component; the last
 * one draws a frame and reads its pixels. The fixture holds one target and one material, and
 * make() builds either component around them, so that the typed tests run the same steps for both
 * kinds.
 */
#include "components/Guide_Circle.h"
#include "components/MaskImage.h"
#include "components/Spotlight.h"
#include "engine/present/Presenter.h"
#include "engine/present/offscreen/OffscreenPresenter.h"
#include "engine/ui/Image.h"
#include "support/UiComponentFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace lumenkite::test {
namespace {

using lk::Vec2;
using lk::Vec4;

// A 100 x 60 target whose centre is (50, 20) from the centre of an 800 x 600 screen, so at the
// world (and screen) point (450, 320); the circle through its corners has the radius
// sqrt(100² + 60²) / 2.
const float kRadius = std::sqrt(100.0f * 100.0f + 60.0f * 60.0f) / 2;

class CircleMaskTest : public UiComponentTest {
protected:
    // Covers x 400 to 500 and y 290 to 350 on the screen; the corner and touch checks below rest
    // on these edges.
    lk::UIRect* target = uiChild("Target", {50, 20}, {100, 60})->uiRect();
    // Starts without the spotlight's properties, so a missing one shows that the component fed
    // nothing.
    std::shared_ptr<lk::Material> hole = std::make_shared<lk::Material>("UI/CircleHole");

    // A MaskImage or Guide_Circle (with an image) on a full-screen element, with `preset` as
    // the target set before it wakes, as a scene file would.
    template <class T>
    T& make(lk::UIRect* preset, bool withMaterial = true) {
        auto o = element("Mask", {}, {800, 600});
        lk::Image* image = nullptr;
        T* mask = nullptr;
        // A MaskImage is itself the image that draws; a Guide_Circle needs a separate Image, which
        // is added before it.
        if constexpr (std::is_same_v<T, MaskImage>) {
            mask = o->template addComponent<MaskImage>();
            image = mask;
        } else {
            image = o->template addComponent<lk::Image>();
            mask = o->template addComponent<T>();
        }
        if (withMaterial) {
            image->setMaterial(hole);
        }
        // Set before place(), because the component wakes there and would otherwise start without
        // its target.
        mask->target = preset;
        place(std::move(o), *canvas().sceneObject());
        return *mask;
    }

    void expectFed(Vec2 centre, float radius) const {
        EXPECT_EQ(hole->getVector(spotlight::kCenter), Vec4(centre.x, centre.y, 0, 0));
        EXPECT_NEAR(hole->getFloat(spotlight::kRadius), radius, 1e-3f);
    }
};

template <class T>
class BothCircleMasks : public CircleMaskTest {};
using CircleKinds = ::testing::Types<MaskImage, Guide_Circle>;
// The fixture is a template, so its members are reached through this-> in the typed tests.
TYPED_TEST_SUITE(BothCircleMasks, CircleKinds);

TYPED_TEST(BothCircleMasks, FeedTheCircleAroundTheTarget) {
    TypeParam& mask = this->template make<TypeParam>(nullptr);
    EXPECT_FALSE(this->hole->hasVector(spotlight::kCenter)); // no target: nothing yet
    EXPECT_EQ(mask.material, nullptr);

    mask.SetTarget(this->target);
    this->expectFed({450, 320}, kRadius);
    EXPECT_EQ(mask.material, this->hole);
    // Despite its name, diameter is expected to hold the radius: sqrt(13600) / 2, about 58.31.
    EXPECT_NEAR(mask.diameter, kRadius, 1e-3f);
    EXPECT_NEAR(mask.corners[0].x, 400, 1e-3f); // bottom-left
    EXPECT_NEAR(mask.corners[0].y, 290, 1e-3f);
    EXPECT_NEAR(mask.corners[2].x, 500, 1e-3f); // top-right
    EXPECT_NEAR(mask.corners[2].y, 350, 1e-3f);
}

TYPED_TEST(BothCircleMasks, KeepTheCircleWhenTheTargetMovesUntilRefreshed) {
    TypeParam& mask = this->template make<TypeParam>(this->target); // refreshed when created
    this->expectFed({450, 320}, kRadius);

    this->target->setAnchoredPosition({-100, 0});
    this->target->setSizeDelta({200, 120});
    // Frames pass without any change to the circle, which shows that the target is not followed
    // from frame to frame.
    this->frames(2);
    this->expectFed({450, 320}, kRadius);

    mask.RefreshView();
    // The new centre is (400 - 100, 300 + 0), and doubling both sides doubles the radius to about
    // 116.6.
    this->expectFed({300, 300}, 2 * kRadius);
}

TYPED_TEST(BothCircleMasks, LeaveTheSharedDefaultMaterialAlone) {
    TypeParam& mask = this->template make<TypeParam>(this->target, false);
    EXPECT_TRUE(this->logs.contains(lk::log::Level::Warning, "no material of its own"));
    // The default material is shared between graphics, so a radius written to it would reach
    // beyond this mask. The circle itself is still computed.
    EXPECT_FALSE(lk::Graphic::defaultMaterial()->hasFloat(spotlight::kRadius));
    EXPECT_NEAR(mask.diameter, kRadius, 1e-3f);
}

TEST_F(CircleMaskTest, ATargetUnderNoCanvasIsReported) {
    lk::SceneObject* loose = lk::SceneObject::create("Loose", true);
    MaskImage& mask = make<MaskImage>(nullptr);
    mask.SetTarget(loose->uiRect());
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "the target 'Loose' is under no canvas"));
    // The warning alone is not enough: no radius may reach the material either.
    EXPECT_FALSE(hole->hasFloat(spotlight::kRadius));
}

TEST_F(CircleMaskTest, AGuideCircleWithoutAnImageIsReported) {
    lk::SceneObject* o = uiChild("Guide", {}, {800, 600});
    // Added without an Image on the same object, which make() would have supplied.
    auto* guide = o->addComponent<Guide_Circle>();
    guide->SetTarget(target);
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "no image to draw the circle with"));
    EXPECT_EQ(guide->material, nullptr);
}

TEST_F(CircleMaskTest, AMaskImageLetsTouchesInsideTheTargetThroughWhenPierceable) {
    MaskImage& mask = make<MaskImage>(target);
    const Vec2 inside{450, 320};
    const Vec2 outside{100, 100};
    // True means that the mask takes the touch, as it does everywhere until it may be pierced.
    EXPECT_TRUE(mask.raycast(inside, nullptr));
    // Takes effect on the next raycast, without a refresh.
    mask.CanPierce = true;
    EXPECT_FALSE(mask.raycast(inside, nullptr));
    EXPECT_TRUE(mask.raycast(outside, nullptr));
    // CanPierce is still set, but without a target there is no area to let touches through.
    mask.target = nullptr;
    EXPECT_TRUE(mask.raycast(inside, nullptr));
}

// The spotlight as drawn: both circle components darken the screen except in the circle
// around the target, which shows what lies beneath (a white screen here).
TYPED_TEST(BothCircleMasks, AreDrawnWithTheHoleAroundTheTarget) {
    auto created = lk::OffscreenPresenter::create({800, 600}, lk::FontFiles::system());
    ASSERT_TRUE(created) << created.error();
    lk::PresenterConnection drawn(this->player, **created);
    // Created before the mask, so that the mask is drawn over it.
    lk::SceneObject* lit = this->uiChild("Lit", {}, {800, 600});
    lit->template addComponent<lk::Image>()->setColor({1, 1, 1, 1});
    TypeParam& mask = this->template make<TypeParam>(this->target);
    lk::SceneObject* o = mask.sceneObject();
    // Finds the image for both kinds, since a MaskImage is an Image too.
    o->template getComponent<lk::Image>()->setColor({0, 0, 0, 1});
    this->frames(1);

    // The target's centre is the screen point (450, 320): pixel (450, 280), y down.
    auto at = [&](int x, int y) { return (*created)->pixel(x, y); };
    const lk::Color32 white{255, 255, 255, 255};
    const lk::Color32 dark{0, 0, 0, 255};
    // The probes stay 3 pixels off the circle's edge on either side, which leaves room for
    // rounding and a soft edge. To the right, 450 + 58 - 3 = 505 is already past the target's edge
    // at 500.
    const int r = static_cast<int>(kRadius); // 58
    EXPECT_EQ(at(450, 280), white);
    EXPECT_EQ(at(450 + r - 3, 280), white) << "inside the circle, beyond the target";
    EXPECT_EQ(at(450, 280 - r + 3), white);
    EXPECT_EQ(at(450 + r + 3, 280), dark);
    EXPECT_EQ(at(450, 280 + r + 3), dark);
    EXPECT_EQ(at(100, 100), dark);
}

} // namespace
} // namespace lumenkite::test
