/*
 * Drives widgets through the whole input path, from a parsed replay script or a raycast of the
 * event system down to the object hit. The replay test checks the form's final state after the
 * scripted frames; the raycast test checks the order of hits across canvas types.
 */
#include "WidgetFixture.h"
#include "engine/input/Replay.h"
#include "engine/render/Camera.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"

#include <string>
#include <vector>

using namespace lk;

namespace {

class ReplayUiTest : public test::WidgetTest {};

// A level form: an integer field for the level number and a "Read" button that takes it.
TEST_F(ReplayUiTest, AReplayFillsAFormAndPressesItsButton) {
    auto* level = widget<InputField>("Level", {0, 100}, {200, 40});
    level->setContentType(ContentType::IntegerNumber);
    auto* read = widget<Button>("Read", {0, -100}, {120, 40});
    std::vector<std::string> readLevels;
    // The text is read at the moment of the press, so the list shows what the field held then. The
    // listener refers to locals of this test and is valid only while they live.
    read->onClick.addListener([&] { readLevels.push_back(level->text()); });

    // The first number on each line is the frame. Clicks are in screen pixels with y upwards, so
    // the field at (0, 100) from the centre is at (400, 400). The integer field drops the "a" and
    // holds 123, Backspace leaves 12, and "7" makes it 127.
    auto events = parseReplay(R"(
        2 click 400 400      # into the level field
        4 text "12a3"
        5 key down Backspace
        5 key up Backspace
        6 text "7"
        7 key down Return
        8 click 400 200      # the Read button
    )",
                              "form.replay");
    ASSERT_TRUE(events) << events.error();
    ReplayPlayer replay(player, std::move(*events));
    frames(10);
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(readLevels, (std::vector<std::string>{"127"}));
    // Pressing the button also moves the selection to it from the field.
    EXPECT_EQ(system->currentSelectedObject(), read->sceneObject());
}

TEST_F(ReplayUiTest, OverlayCanvasesTakeThePointerBeforeCameraCanvases) {
    SceneObject* camObject = SceneObject::create("Camera");
    camObject->transform().setLocalPosition({0, 0, -100});
    auto* cam = camObject->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 300;

    SceneObject* world = SceneObject::create("World", true);
    auto* worldCanvas = world->addComponent<Canvas>();
    worldCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    worldCanvas->worldCamera = cam;
    // Far above what an overlay would need to be beaten on order alone, so the result below shows
    // that the canvas type is compared first.
    worldCanvas->sortingOrder = 100;
    // The render mode and camera were set after the canvas was added, and no frame runs before the
    // raycast, so the fit is requested here.
    worldCanvas->fitToScreen();
    imageAt(*world, "Map", {0, 0}, {800, 600});
    imageAt(*canvas->sceneObject(), "Hud", {0, 0}, {100, 100});

    std::vector<RaycastResult> hits;
    system->raycastAll({400, 300}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "Hud") << "overlays draw over camera canvases";
    EXPECT_EQ(hits[1].object->name(), "Map");
    EXPECT_EQ(hits[1].eventCamera.get(), cam);
    EXPECT_NEAR(hits[1].distance, 100, 1e-3) << "the canvas sits planeDistance before the camera";
    // The camera canvas covers the camera's view: its corner pixel is its corner.
    system->raycastAll({1, 599}, hits);
    // The result list is replaced, not appended to: the two earlier hits are gone. The Hud is only
    // 100 x 100 around the centre and does not reach this corner.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].worldPosition.x, -399, 1e-2);
    EXPECT_NEAR(hits[0].worldPosition.y, 299, 1e-2);
}

} // namespace
