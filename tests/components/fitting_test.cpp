/*
 * Checks components that fit a camera's size, an element's scale and sorting orders to their
 * surroundings. The ScreenFit and ImageFit tables build a detached object for each case, set it up
 * and then place it, which triggers the fit. The OrderFit tests share a small tree that stays
 * detached until start() places it and runs a frame, so a test can set the options first. Expected
 * values are plain numbers that follow from the screen or the parent canvas.
 */
#include "components/ImageFit.h"
#include "components/OrderFit.h"
#include "components/ScreenFit.h"
#include "support/UiComponentFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace lumenkite::test {
namespace {

using FittingTest = UiComponentTest;

TEST_F(FittingTest, ScreenFitKeepsTheDesignWidthWithinItsBounds) {
    struct Case {
        const char* name;
        lk::app::ScreenSize screen;
        float minSize, maxSize;
        float expected;
    };
    // The unbounded size is 960 scaled by the screen's height/width over the design's 1920/1080,
    // that is 540 * height / width. The tall phone gives 540 * 2340 / 1080 = 1170, landscape gives
    // 405 and is raised to 850, and the very narrow one gives 2160 and is cut to 1920. With
    // crossed bounds, 960 is raised to 2000 and then cut to 1500.
    const Case cases[] = {
        {"tall phone", {1080, 2340}, 850, 1920, 1170},
        {"the design's own shape", {1080, 1920}, 850, 1920, 960},
        {"landscape: raised to the minimum", {1440, 1080}, 850, 1920, 850},
        {"very narrow: cut to the maximum", {720, 2880}, 850, 1920, 1920},
        {"bounds crossed: the maximum wins", {1080, 1920}, 2000, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(c.screen);
        auto o = std::make_unique<lk::SceneObject>("Main Camera");
        auto* camera = o->addComponent<lk::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 960;
        auto* fit = o->addComponent<ScreenFit>();
        // The camera and the bounds must be in place before placeDetached(), since the fit happens
        // there.
        fit->mCamera = camera;
        fit->minSize = c.minSize;
        fit->maxSize = c.maxSize;
        lk::SceneObject::placeDetached(std::move(o), nullptr); // fits as it wakes
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected);
    }
}

TEST_F(FittingTest, ScreenFitWithoutACameraOnlyWarns) {
    lk::SceneObject::create("Fit")->addComponent<ScreenFit>();
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "ScreenFit on 'Fit': no camera set"));
}

TEST_F(FittingTest, ImageFitScalesUpToTheScreenHeightOnly) {
    setScreen({1080, 1920});
    struct Case {
        const char* name;
        float height;
        lk::Vec3 scale;
        const char* warning;
    };
    // The scale is the screen height over the element's height, but not below 1: 1920 / 960 = 2 in
    // x and y, while 2000 would give 0.96 and stays at 1. Heights of zero or less keep the scale
    // and warn.
    const Case cases[] = {
        {"taller than the screen", 2000, {1, 1, 1}, nullptr},
        {"as tall as the screen", 1920, {1, 1, 1}, nullptr},
        {"half the screen", 960, {2, 2, 1}, nullptr},
        {"no height", 0, {1, 1, 1}, "the element's height is 0"},
        {"negative height", -10, {1, 1, 1}, "the element's height is -10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a warning from an earlier case from satisfying this one.
        logs.clear();
        auto o = element("Background", {}, {500, c.height});
        o->addComponent<ImageFit>();
        lk::SceneObject* placed = place(std::move(o), *canvas().sceneObject());
        EXPECT_EQ(placed->transform().localScale(), c.scale);
        if (c.warning != nullptr) {
            EXPECT_TRUE(logs.contains(lk::log::Level::Warning, c.warning)) << logs.dump();
        }
    }
}

// Root(canvas 7) / Group(OrderFit, own canvas) / {Fx (particles), Trail (trail), Hidden
// (inactive, canvas)}.
class OrderFitTest : public UiComponentTest {
protected:
    OrderFitTest() {
        root = lk::SceneObject::create("Root", true);
        root->addComponent<lk::Canvas>()->sortingOrder = 7;
        auto g = element("Group", {}, {100, 100});
        fit = g->addComponent<OrderFit>();
        ownCanvas = g->addComponent<lk::Canvas>();
        particles = child(*g, "Fx")->addComponent<lk::ParticleRenderer>();
        trail = child(*g, "Trail")->addComponent<lk::TrailRenderer>();
        lk::SceneObject* hidden = child(*g, "Hidden");
        hiddenCanvas = hidden->addComponent<lk::Canvas>();
        // Switched off before the group starts, so its canvas is left out and its order stays 0 in
        // the tests.
        hidden->setActive(false);
        // Plain pointers stay valid when ownership moves to detached and later into the scene.
        group = g.get();
        detached = std::move(g);
    }
    static lk::SceneObject* child(lk::SceneObject& parent, const char* name) {
        return parent.adoptChild(std::make_unique<lk::SceneObject>(name, true));
    }
    // Starts the group under `parent` (its order is set before the first frame).
    void start(lk::SceneObject* parent) {
        // Empties detached, so a test can start the group only once.
        lk::SceneObject::placeDetached(std::move(detached), parent);
        frames(1);
    }
    // The order of the values is own canvas, particles, trail, hidden canvas; the expected lists
    // below follow it.
    std::vector<int> orders() const {
        return {ownCanvas->sortingOrder, particles->sortingOrder, trail->sortingOrder,
                hiddenCanvas->sortingOrder};
    }

    lk::SceneObject* root = nullptr;
    lk::SceneObject* group = nullptr;
    std::unique_ptr<lk::SceneObject> detached;
    OrderFit* fit = nullptr;
    lk::Canvas* ownCanvas = nullptr;
    lk::Canvas* hiddenCanvas = nullptr;
    lk::ParticleRenderer* particles = nullptr;
    lk::TrailRenderer* trail = nullptr;
};

TEST_F(OrderFitTest, TakesTheParentCanvasOrderPlusTheOffset) {
    fit->addOrder = 3;
    start(root);
    // 7 from the root's canvas plus 3.
    EXPECT_EQ(orders(), (std::vector<int>{10, 10, 10, 0}));
    // The parent's canvas is only read; its own order must not change.
    EXPECT_EQ(root->getComponent<lk::Canvas>()->sortingOrder, 7);
    ASSERT_TRUE(fit->mCavaList.has_value());
    EXPECT_EQ(fit->mCavaList->size(), 1u); // the inactive canvas is not gathered
}

TEST_F(OrderFitTest, WithoutACanvasAboveTheOrderIsMinusOnePlusTheOffset) {
    fit->addOrder = 5;
    start(nullptr);
    // -1 stands in for the missing canvas, and -1 + 5 = 4.
    EXPECT_EQ(orders(), (std::vector<int>{4, 4, 4, 0}));
}

TEST_F(OrderFitTest, AFixedOrderIgnoresTheParent) {
    fit->autoFit = false;
    fit->fitOrder = -20;
    start(root);
    EXPECT_EQ(orders(), (std::vector<int>{-20, -20, -20, 0}));
}

TEST_F(OrderFitTest, AKindSwitchedOffIsNeitherGatheredNorSet) {
    fit->ParticleFit = false;
    start(root);
    // The list is absent, not merely empty, when its kind is switched off before the first
    // gathering.
    EXPECT_FALSE(fit->mParticleList.has_value());
    EXPECT_EQ(orders(), (std::vector<int>{7, 0, 7, 0}));
}

TEST_F(OrderFitTest, ListsGatheredEarlierAreSetAgainAfterTheirFlagIsTurnedOff) {
    // Gathers the lists while the flags are still on; the rest of the test depends on that.
    start(root);
    fit->CanvasFit = false;
    fit->autoFit = false;
    fit->fitOrder = 2;
    // Added after the gathering, so it shows whether UpdateOrder() searches for canvases again.
    lk::Canvas* later = child(*group, "Later")->addComponent<lk::Canvas>();
    fit->UpdateOrder();
    EXPECT_EQ(ownCanvas->sortingOrder, 2); // from the earlier list
    EXPECT_EQ(later->sortingOrder, 0);     // not gathered
    // The trail's pointer is dead from here on, so orders() can no longer be called and only the
    // particles are checked.
    lk::destroyImmediate(trail->sceneObject());
    fit->UpdateOrder(); // a destroyed target is skipped
    EXPECT_EQ(particles->sortingOrder, 2);
}

} // namespace
} // namespace lumenkite::test
