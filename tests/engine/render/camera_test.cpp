/*
 * Checks how a camera converts between screen, viewport and world points, the rays it casts
 * through screen points, and which cameras count as main or get drawn. The screen size comes from
 * the current application, which a scoped helper sets and clears, or from a rectangle set on the
 * camera itself. Most conversions are tried in both directions, so an error in one shows up
 * against the other. The ray tests go on into the physics raycast, and the last test copies a
 * camera through instantiate.
 */
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "support/PlayerFixture.h"

#include <cmath>
#include <string>

using namespace lk;

namespace {

// Compares axis by axis, so a failure tells which one is off; what names the case.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public test::PlayerTest {
protected:
    Camera* camera(const std::string& name, Vec3 position) {
        SceneObject* o = SceneObject::create(name);
        o->transform().setLocalPosition(position);
        return o->addComponent<Camera>();
    }
    // The level editor's set-up: a portrait phone screen showing 1920 world units of height.
    Camera* editorCamera() {
        // From z = -1000 the plane z = -60, used by the tests below, lies 940 in front of the
        // camera.
        Camera* c = camera("editor", {0, 0, -1000});
        c->orthographic = true;
        // This is half the visible height: 960 up and 960 down make 1920. On a screen 1920 pixels
        // high one pixel is then one world unit.
        c->orthographicSize = 960;
        return c;
    }
};

// A running application with a 1080x1920 screen, made current for the test's length.
class PortraitApplication {
public:
    PortraitApplication()
        : app_("content/demo", app::Platform::Android,
               [](const char*) -> const char* { return nullptr; }) {
        app_.setScreenSize({1080, 1920});
        // Cameras find the screen size through the current application, so the helper has to
        // outlive the checks that rely on it.
        app::Application::setCurrent(&app_);
    }
    // Runs before app_ is destroyed, so the current pointer never outlives its object. It clears
    // the pointer and does not restore an earlier one, so these helpers must not be nested.
    ~PortraitApplication() { app::Application::setCurrent(nullptr); }

private:
    app::Application app_;
};

TEST_F(CameraTest, OrthographicScreenAndWorldPointsMatchAtCornersAndCentre) {
    PortraitApplication app;
    Camera* cam = editorCamera();
    // 0.5625; times the half height of 960 this gives the half width of 540 seen in the cases
    // below.
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);

    struct Case {
        Vec2 screen;
        Vec2 world;
    };
    // World is screen minus the centre (540, 960). The last case lies off every axis of symmetry:
    // 810 - 540 = 270 and 480 - 960 = -480.
    const Case cases[] = {
        {{0, 0}, {-540, -960}},     {{1080, 0}, {540, -960}}, {{0, 1920}, {-540, 960}},
        {{1080, 1920}, {540, 960}}, {{540, 960}, {0, 0}},     {{810, 480}, {270, -480}},
    };
    for (const Case& k : cases) {
        std::string what = std::to_string(k.screen.x) + "," + std::to_string(k.screen.y);
        // z of a screen point: distance in front of the camera, here onto the plane z = -60.
        Vec3 world = cam->screenToWorldPoint({k.screen, 940});
        expectNear(world, {k.world, -60}, 1e-3f, what);
        expectNear(cam->worldToScreenPoint({k.world, -60}), {k.screen, 940}, 1e-3f, what);
        // Viewport points are screen points divided by the screen size, with z left as the
        // distance: (810, 480) becomes (0.75, 0.25).
        Vec3 viewport = cam->worldToViewportPoint({k.world, -60});
        expectNear(viewport, {k.screen.x / 1080, k.screen.y / 1920, 940}, 1e-6f, what);
        expectNear(cam->viewportToWorldPoint(viewport), {k.world, -60}, 1e-3f, what);
    }
}

TEST_F(CameraTest, PixelRectComesFromTheApplicationUnlessSet) {
    Camera* cam = editorCamera();
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 1280, 720})) << "no application running";
    {
        PortraitApplication app;
        EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 1080, 1920}));
        // A rectangle set by hand wins over the application's screen. Its aspect is 400 / 800 =
        // 0.5, so the half width becomes 960 * 0.5 = 480, and z = 1 puts the points at -1000 + 1 =
        // -999.
        cam->setPixelRect({100, 50, 400, 800});
        EXPECT_EQ(cam->pixelRect(), (Rect{100, 50, 400, 800}));
        // The set rectangle's corners and centre map to the view's corners and centre.
        expectNear(cam->screenToWorldPoint({100, 50, 1}), {-480, -960, -999}, 1e-3f, "bl");
        // The centre is measured from the rectangle's own corner: 100 + 400 / 2 = 300 and 50 + 800
        // / 2 = 450.
        expectNear(cam->screenToWorldPoint({300, 450, 1}), {0, 0, -999}, 1e-3f, "centre");
        // Goes back to following the application's screen.
        cam->resetPixelRect();
        EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 1080, 1920}));
    }
}

TEST_F(CameraTest, PerspectiveProjectionRoundTripsAndFollowsTheFieldOfView) {
    Camera* cam = camera("perspective", {3, -2, 5});
    // Fixes the screen at 800x600, so this test needs no application.
    cam->setPixelRect({0, 0, 800, 600});
    cam->fieldOfView = 60;
    // Turned about all three axes, so that a wrong sign or order of rotation cannot cancel out.
    cam->transform()->setLocalEulerAngles({20, -35, 10});

    // Points along the view direction land on the screen centre; the view's top edge at
    // distance d is d * tan(30°) above it.
    Vec3 forward = cam->forward();
    Vec3 up = cam->transform()->rotation().rotate({0, 1, 0});
    Vec3 right = cam->transform()->rotation().rotate({1, 0, 0});
    Vec3 eye{3, -2, 5};
    // Half of the 60 degree field of view, which spans the height of the view.
    float t30 = std::tan(30 * 3.14159265f / 180);
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // At distance 4 the half height is 4 * t30 and the half width is that times 800 / 600, so
    // going down and left by both lands on the corner (0, 0).
    const Case cases[] = {
        {eye + forward * 10, {400, 300, 10}},
        {eye + forward * 10 + up * (10 * t30), {400, 600, 10}},
        {eye + forward * 4 - up * (4 * t30) - right * (4 * t30 * 800 / 600), {0, 0, 4}},
        {eye + forward * 250 + up * 30 + right * 70, {}}, // round trip only
    };
    for (const Case& k : cases) {
        Vec3 screen = cam->worldToScreenPoint(k.world);
        // An all-zero expectation means there is none. It cannot be mistaken for a real one, as
        // those carry a distance above 0 in z.
        if (k.screen != Vec3{}) {
            expectNear(screen, k.screen, 1e-2f, "projection");
        }
        expectNear(cam->screenToWorldPoint(screen), k.world, 1e-2f, "round trip");
        expectNear(cam->viewportToWorldPoint(cam->worldToViewportPoint(k.world)), k.world, 1e-2f,
                   "viewport round trip");
    }
}

TEST_F(CameraTest, ScreenPointRaysHitTheColliderUnderThePoint) {
    PortraitApplication app;
    SceneObject* node = SceneObject::create("node");
    node->transform().setLocalPosition({100, 200, -60});
    // A flat square in the plane z = -60, covering x from 75 to 125 and y from 175 to 225.
    node->addComponent<BoxCollider>()->size = {50, 50, 0};

    // Orthographic: parallel rays from the near plane.
    Camera* ortho = editorCamera();
    // (640, 1160) less the centre (540, 960) is (100, 200), the middle of the square.
    Ray ray = ortho->screenPointToRay({640, 1160});
    expectNear(ray.origin, {100, 200, -1000 + 0.3f}, 1e-3f, "origin on the near plane");
    expectNear(ray.direction, {0, 0, 1}, 1e-6f, "along the view");
    auto hit = physics::raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject(), node);
    expectNear(hit->point, {100, 200, -60}, 1e-3f, "hit point");
    // The distance counts from the ray's origin on the near plane, not from the camera's position.
    EXPECT_NEAR(hit->distance, 940 - 0.3f, 1e-3f);
    // 670 - 540 = 130, just past the square's edge at 125.
    EXPECT_FALSE(physics::raycast(ortho->screenPointToRay({640 + 30, 1160}))) << "beside it";

    // Perspective: from the eye through the point; the hit is the point the screen point shows.
    ortho->setEnabled(false);
    Camera* persp = camera("perspective", {-40, 90, -500});
    persp->transform()->setLocalEulerAngles({10, 5, 0});
    // Inside the square but off its centre, so hitting the object is not enough: the hit point
    // must match too.
    Vec3 target{110, 190, -60};
    Vec3 screen = persp->worldToScreenPoint(target);
    // Only x and y are passed on; the depth of the target has to be found again by the raycast.
    Ray perspRay = persp->screenPointToRay(screen.xy());
    expectNear(perspRay.origin, persp->screenToWorldPoint({screen.xy(), 0.3f}), 1e-3f, "origin");
    EXPECT_NEAR(perspRay.direction.length(), 1, 1e-6f);
    hit = physics::raycast(perspRay);
    ASSERT_TRUE(hit);
    expectNear(hit->point, target, 1e-2f, "perspective hit point");
}

// The mark counts only while its camera is enabled on an active object. Otherwise the earliest
// created camera that is enabled and active is taken, and with none left the answer is null.
TEST_F(CameraTest, MainIsTheMarkedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = camera("first", {});
    Camera* second = camera("second", {});
    EXPECT_EQ(Camera::main(), first);
    second->isMain = true;
    EXPECT_EQ(Camera::main(), second);
    second->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->sceneObject()->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->setEnabled(true);
    EXPECT_EQ(Camera::main(), second);
    // A destroyed camera must drop out at once, or main would return a dangling pointer.
    player.destroyImmediate(*second->sceneObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, EnabledCamerasDrawInDepthOrder) {
    Camera* top = camera("top", {});
    top->depth = 5;
    Camera* bottom = camera("bottom", {});
    bottom->depth = -1;
    Camera* middleA = camera("middleA", {});
    Camera* middleB = camera("middleB", {});
    Camera* off = camera("off", {});
    off->setEnabled(false);
    // Lowest depth first. The two middle cameras share the default depth and keep the order they
    // were created in; the disabled one is left out.
    EXPECT_EQ(Camera::allEnabled(), (std::vector<Camera*>{bottom, middleA, middleB, top}));
}

// Copies are made from the reflected fields, so this catches a field left out of the description.
TEST_F(CameraTest, CopiesKeepEveryCameraField) {
    Camera* cam = editorCamera();
    cam->fieldOfView = 42;
    cam->nearClipPlane = 1;
    cam->farClipPlane = 2000;
    cam->backgroundColor = Color::yellow();
    cam->depth = 3;
    cam->isMain = true;
    auto* copy = instantiate(*cam->sceneObject())->getComponent<Camera>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->orthographic);
    EXPECT_EQ(copy->orthographicSize, 960);
    EXPECT_EQ(copy->fieldOfView, 42);
    EXPECT_EQ(copy->nearClipPlane, 1);
    EXPECT_EQ(copy->farClipPlane, 2000);
    EXPECT_EQ(copy->backgroundColor, Color::yellow());
    EXPECT_EQ(copy->depth, 3);
    EXPECT_TRUE(copy->isMain);
}

} // namespace
