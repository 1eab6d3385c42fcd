/*
 * Checks the conversions between screen points, world space and a rectangle's local space,
 * together with the canvas settings they depend on. On an overlay canvas, world units are screen
 * pixels and the camera argument is null; on a world canvas the point goes through the camera
 * first. Scaling, rotation and nesting are then varied to see that sizes, hit tests, relative
 * bounds and sorting orders follow. The expected numbers assume the 800 x 600 test screen.
 */
#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectUtility.h"

#include <cmath>
#include <optional>
#include <string>

using namespace lk;

namespace {

class RectUtilityTest : public test::UiTest {};

TEST_F(RectUtilityTest, OverlayCanvasCoversTheScreenAndFollowsItsScaler) {
    Canvas* canvas = overlayCanvas();
    UIRect& r = *canvas->sceneObject()->uiRect();
    EXPECT_EQ(r.rect().size(), (Vec2{800, 600}));
    // The root's pivot is its centre, so it sits in the middle of the screen, at half of 800 x
    // 600.
    EXPECT_EQ(r.position(), (Vec3{400, 300, 0}));

    auto* scaler = canvas->sceneObject()->addComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1600, 1200};
    scaler->matchWidthOrHeight = 1;
    scaler->apply();
    // Both ratios, 800 / 1600 and 600 / 1200, are 0.5, so the match setting does not affect this
    // result. The canvas grows to the screen size divided by the factor, 800 / 0.5 = 1600, and is
    // scaled by 0.5, which brings it back to the screen's extent.
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 0.5f);
    EXPECT_EQ(r.rect().size(), (Vec2{1600, 1200}));
    EXPECT_FLOAT_EQ(r.lossyScale().x, 0.5f);
    // The canvas's corners are still the screen's.
    auto corners = r.worldCorners();
    EXPECT_NEAR(corners[2].x, 800, 1e-3);
    EXPECT_NEAR(corners[2].y, 600, 1e-3);
}

TEST_F(RectUtilityTest, ScalerFactorBlendsWidthAndHeightOnALogScale) {
    // A scaler without an object or canvas is enough here, because the factor comes from its
    // fields and the screen size passed in.
    CanvasScaler scaler;
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // A match of 0 takes the width ratio and 1 the height ratio. For 1080 x 960 these are 1 and
    // 0.5; halfway on a log scale is the square root of 1 x 0.5, about 0.707, where a linear blend
    // would give 0.75. If both ratios are 2, as in the last case, the match value makes no
    // difference.
    const Case cases[] = {
        {{540, 960}, 0, 0.5f},   {{1080, 960}, 0, 1},
        {{1080, 960}, 1, 0.5f},  {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{2160, 3840}, 0.3f, 2},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.computeScaleFactor(c.screen), c.factor, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A zero reference width allows no ratio, so the factor falls back to 1 instead of becoming
    // infinite.
    scaler.referenceResolution = {0, 1920};
    EXPECT_EQ(scaler.computeScaleFactor({540, 960}), 1);
}

TEST_F(RectUtilityTest, ScreenPointToLocalPointOnAnOverlayCanvas) {
    Canvas* canvas = overlayCanvas();
    // On the screen the box covers x from 400 to 600 and y from 300 to 400. The point (600, 400)
    // counts as inside, so the top and right edges belong to the rectangle.
    SceneObject* box = element(*canvas->sceneObject(), "Box", {100, 50}, {200, 100});
    SceneObject* corner = element(*canvas->sceneObject(), "Corner", {-300, -200}, {50, 50}, {0, 0});
    // The pivot is the bottom-left corner, at screen (100, 100), and the scale makes 50 units
    // cover 100 pixels. Screen (110, 110) is 10 pixels in and so 5 units; screen x = 201 gives
    // 50.5, just past the far edge.
    corner->transform().setLocalScale({2, 2, 1});
    struct Case {
        std::string what;
        SceneObject* target;
        Vec2 screen;
        Vec2 local;
        bool inside;
    };
    // The canvas centre is at screen (400, 300); the box's at (500, 350).
    const Case cases[] = {
        {"box centre", box, {500, 350}, {0, 0}, true},
        {"box top-right edge", box, {600, 400}, {100, 50}, true},
        {"right of the box", box, {601, 350}, {101, 0}, false},
        {"below the box", box, {450, 299}, {-50, -51}, false},
        {"scaled corner, pivot at its origin", corner, {110, 110}, {5, 5}, true},
        {"scaled corner, beyond its far edge", corner, {201, 150}, {50.5f, 25}, false},
    };
    for (const Case& c : cases) {
        const UIRect& r = *c.target->uiRect();
        std::optional<Vec2> local = screenPointToLocalPointInRectangle(r, c.screen, nullptr);
        // A local point is expected for the outside cases too: the conversion only needs the
        // rectangle's plane, and containment is a separate question.
        ASSERT_TRUE(local.has_value()) << c.what;
        EXPECT_NEAR(local->x, c.local.x, 1e-3) << c.what;
        EXPECT_NEAR(local->y, c.local.y, 1e-3) << c.what;
        EXPECT_EQ(rectangleContainsScreenPoint(r, c.screen, nullptr), c.inside) << c.what;
    }
}

TEST_F(RectUtilityTest, ScreenPointThroughACameraOntoAWorldCanvas) {
    SceneObject* camObject = SceneObject::create("Camera");
    camObject->transform().setLocalPosition({0, 0, -100});
    auto* cam = camObject->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 300; // 600 world units over 600 pixels

    SceneObject* canvasObject = SceneObject::create("World", true);
    auto* canvas = canvasObject->addComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldCamera = cam;
    // Added as an overlay, the canvas was fitted to the screen; a world canvas is placed by hand.
    canvasObject->uiRect()->setSizeDelta({800, 600});
    canvasObject->transform().setPosition({0, 0, 0});
    SceneObject* box = element(*canvasObject, "Box", {-100, 0}, {100, 100});

    EXPECT_EQ(canvas->eventCamera(), cam);
    // Screen (300, 300) is world (-100, 0): the box's centre.
    auto local = screenPointToLocalPointInRectangle(*box->uiRect(), {310, 280}, cam);
    ASSERT_TRUE(local.has_value());
    // With one world unit per pixel and the camera looking at the origin, screen (310, 280) is
    // world (-90, -20), which is (10, -20) from the box's centre.
    EXPECT_NEAR(local->x, 10, 1e-3);
    EXPECT_NEAR(local->y, -20, 1e-3);
    EXPECT_TRUE(rectangleContainsScreenPoint(*box->uiRect(), {310, 280}, cam));
    // The screen centre is world (0, 0), 100 units right of the box's centre, while the box
    // reaches only 50.
    EXPECT_FALSE(rectangleContainsScreenPoint(*box->uiRect(), {400, 300}, cam));
}

TEST_F(RectUtilityTest, AnEdgeOnRectangleHasNoLocalPointAndContainsNothing) {
    Canvas* canvas = overlayCanvas();
    SceneObject* box = element(*canvas->sceneObject(), "Box", {0, 0}, {200, 100});
    // Turned by 90 degrees about y, the rectangle's plane contains the viewing direction, so a ray
    // through the screen point has no single crossing with it.
    box->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*box->uiRect(), {400, 300}, nullptr));
    EXPECT_FALSE(rectangleContainsScreenPoint(*box->uiRect(), {400, 300}, nullptr));

    // The rotation is undone first, so that the zero scale alone accounts for the next result.
    box->transform().setLocalEulerAngles({0, 0, 0});
    box->transform().setLocalScale({0, 0, 1}); // collapsed: no local space left
    EXPECT_FALSE(rectangleContainsScreenPoint(*box->uiRect(), {401, 300}, nullptr));
}

TEST_F(RectUtilityTest, RelativeBoundsOfATargetInAnotherRectanglesSpace) {
    Canvas* canvas = overlayCanvas();
    SceneObject* mask = element(*canvas->sceneObject(), "Mask", {-50, 0}, {400, 400});
    SceneObject* target = element(*canvas->sceneObject(), "Target", {50, 20}, {40, 60});
    Transform& maskSpace = mask->transform();

    Bounds b = calculateRelativeBounds(maskSpace, *target->uiRect());
    // The target's centre is (50 + 50, 20 - 0) = (100, 20) as seen from the mask's; half its size,
    // 20 and 30, on either side gives 80 to 120 and -10 to 50.
    EXPECT_EQ(b.min, (Vec3{80, -10, 0}));
    EXPECT_EQ(b.max, (Vec3{120, 50, 0}));

    // A child reaching out of the target widens the box; so does scaling the target.
    SceneObject* badge = element(*target, "Badge", {40, 0}, {20, 20});
    b = calculateRelativeBounds(maskSpace, *target->uiRect());
    // The badge's centre is 40 right of the target's, and half its width is 10: 100 + 40 + 10 =
    // 150.
    EXPECT_EQ(b.max.x, 150);
    badge->setActive(false);
    b = calculateRelativeBounds(maskSpace, *target->uiRect());
    EXPECT_EQ(b.max.x, 120) << "inactive descendants do not count";

    target->transform().setLocalScale({2, 2, 1});
    b = calculateRelativeBounds(maskSpace, *target->uiRect());
    // Scaling works about the centred pivot, so the centre stays at (100, 20) and the half extents
    // double to 40 and 60. The badge is still inactive and adds nothing.
    EXPECT_EQ(b.min, (Vec3{60, -40, 0}));
    EXPECT_EQ(b.max, (Vec3{140, 80, 0}));

    target->setActive(false);
    // An inactive target yields default bounds, so a caller cannot tell it from a target that
    // really has such a box.
    EXPECT_EQ(calculateRelativeBounds(maskSpace, *target->uiRect()), Bounds{});
}

TEST_F(RectUtilityTest, NestedCanvasesSortWithTheCanvasThatOverridesSorting) {
    Canvas* root = overlayCanvas("Root", 3);
    SceneObject* inner = element(*root->sceneObject(), "Inner", {0, 0}, {10, 10});
    auto* innerCanvas = inner->addComponent<Canvas>();
    innerCanvas->sortingOrder = 9;
    // Until it overrides sorting, a nested canvas reports the root's order of 3 and its own 9 has
    // no effect.
    EXPECT_EQ(innerCanvas->effectiveSortingOrder(), 3);
    EXPECT_EQ(innerCanvas->rootCanvas(), root);
    innerCanvas->overrideSorting = true;
    EXPECT_EQ(innerCanvas->effectiveSortingOrder(), 9);
    // The search upwards stops at the nearest canvas, not at the root.
    EXPECT_EQ(canvasOf(element(*inner, "Leaf", {0, 0}, {1, 1})), innerCanvas);
}

} // namespace
