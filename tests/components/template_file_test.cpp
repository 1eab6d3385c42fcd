/*
 * Checks that the components can be read from template text by their type names and that their
 * references work in an instantiated copy. Each test parses a JSON template, looks at the log,
 * instantiates it and inspects the copy's components. The first covers components that need no
 * screen; the second uses the UI fixture, because fitting to the screen needs a screen size.
 */
#include "components/FPS.h"
#include "components/GameObjectIndex.h"
#include "components/Guide_Circle.h"
#include "components/ImageFit.h"
#include "components/MaskImage.h"
#include "components/OrderFit.h"
#include "components/OutMask.h"
#include "components/PlaySpineAnim.h"
#include "components/ScreenFit.h"
#include "components/ScreenShake.h"
#include "components/ScreenSlide.h"
#include "engine/serialize/ObjectTemplate.h"
#include "support/UiComponentFixture.h"

#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

using ComponentTemplateTest = ComponentTest;

// The components by their registered names, with fields and references inside the template.
TEST_F(ComponentTemplateTest, ComponentsReadFromATemplateFileAndWorkInTheCopy) {
    // Reference fields hold ids from the same text: mIndexList names 9, the Transform of Btn, and
    // spine names 6, the SkeletonAnimation on the panel. The shake values differ from the defaults
    // of 0.5 and 50, so a field that was skipped would show up.
    const char* text = R"({"format": "lumenkite-template", "version": 1, "objects": [
        {"id": 1, "name": "Panel", "components": [
            {"type": "UIRect", "id": 2},
            {"type": "ScreenSlide", "id": 3},
            {"type": "ScreenShake", "id": 4, "fields": {"duration": 1.25, "strength": 8}},
            {"type": "GameObjectIndex", "id": 5, "fields": {"mIndexList": [9]}},
            {"type": "SkeletonAnimation", "id": 6, "fields": {"animationName": ""}},
            {"type": "PlaySpineAnim", "id": 7, "fields": {"spine": 6, "anim": "idle"}}],
         "children": [{"id": 8, "name": "Btn", "components": [{"type": "Transform", "id": 9}]}]}]})";
    // A null result means parsing failed. The log is checked as well, because a template can be
    // returned even though something in it was reported.
    auto tmpl = lk::parseObjectTemplate(text, "Assets/Prefabs/Panel.template");
    ASSERT_NE(tmpl, nullptr) << logs.dump();
    EXPECT_EQ(logs.count(lk::log::Level::Warning) + logs.count(lk::log::Level::Error), 0u)
        << logs.dump();

    lk::SceneObject* copy = tmpl->instantiate();
    ASSERT_NE(copy->getComponent<ScreenSlide>(), nullptr);
    auto* shake = copy->getComponent<ScreenShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->duration, 1.25f);
    EXPECT_EQ(shake->strength, 8);

    auto* index = copy->getComponent<GameObjectIndex>();
    ASSERT_NE(index, nullptr);
    // No frame has run yet, so the index must be complete as soon as instantiate returns. The path
    // starts with "Panel", the root's name without a clone suffix.
    EXPECT_EQ(index->Find("Panel/Btn"), copy->findChild("Btn"));

    auto* play = copy->getComponent<PlaySpineAnim>();
    ASSERT_NE(play, nullptr);
    // The reference has to lead to the skeleton on the copy. One still pointing into the template
    // would fail here.
    EXPECT_EQ(play->spine.get(), copy->getComponent<lk::SkeletonAnimation>());
    EXPECT_EQ(play->anim, "idle");
}

using UiComponentTemplateTest = UiComponentTest;

TEST_F(UiComponentTemplateTest, UiComponentsReadFromATemplateFile) {
    // Id 31 is the UIRect of Button, which comes last in the text, after the three components that
    // refer to it. References must therefore resolve whatever the order of the objects.
    const char* text = R"({"format": "lumenkite-template", "version": 1, "objects": [
        {"id": 1, "name": "Guide", "components": [
            {"type": "UIRect", "id": 2, "fields": {"sizeDelta": [400, 300]}},
            {"type": "Canvas", "id": 3},
            {"type": "OrderFit", "id": 4, "fields": {"autoFit": false, "fitOrder": 12}},
            {"type": "FPS", "id": 5, "fields": {"updateInterval": 0.5}},
            {"type": "Camera", "id": 6, "fields": {"orthographic": true, "orthographicSize": 960}},
            {"type": "ScreenFit", "id": 7, "fields": {"mCamera": 6, "minSize": 100}}],
         "children": [
            {"id": 10, "name": "Mask", "components": [
                {"type": "UIRect", "id": 11},
                {"type": "OutMask", "id": 12, "fields": {"_target": 31, "CanPierce": true}}]},
            {"id": 20, "name": "Circle", "components": [
                {"type": "UIRect", "id": 21},
                {"type": "MaskImage", "id": 22, "fields": {"CanPierce": true, "target": 31}},
                {"type": "Guide_Circle", "id": 23, "fields": {"target": 31}},
                {"type": "ImageFit", "id": 24}]},
            {"id": 30, "name": "Button", "components": [
                {"type": "UIRect", "id": 31, "fields": {"sizeDelta": [80, 40]}}]}]}]})";
    auto tmpl = lk::parseObjectTemplate(text, "Assets/Prefabs/Guide.template");
    ASSERT_NE(tmpl, nullptr) << logs.dump();
    // Only errors are ruled out here, while the other test allows no warnings either.
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();

    lk::SceneObject* copy = tmpl->instantiate();
    // All three target references are compared with this rectangle in the copy, so each must have
    // been redirected away from the template's own.
    lk::UIRect* button = copy->findChild("Button")->uiRect();
    auto* outMask = copy->findChild("Mask")->getComponent<OutMask>();
    ASSERT_NE(outMask, nullptr);
    EXPECT_EQ(outMask->target(), button);
    EXPECT_TRUE(outMask->CanPierce);
    lk::SceneObject* circle = copy->findChild("Circle");
    ASSERT_NE(circle->getComponent<MaskImage>(), nullptr);
    EXPECT_EQ(circle->getComponent<MaskImage>()->target.get(), button);
    EXPECT_EQ(circle->getComponent<Guide_Circle>()->target.get(), button);
    EXPECT_NE(circle->getComponent<ImageFit>(), nullptr);
    EXPECT_EQ(copy->getComponent<FPS>()->updateInterval, 0.5f);
    EXPECT_EQ(copy->getComponent<ScreenFit>()->mCamera.get(), copy->getComponent<lk::Camera>());
    // Checked before any frame runs: the fit has already replaced the 960 from the template by the
    // time instantiate returns.
    EXPECT_NE(copy->getComponent<lk::Camera>()->orthographicSize, 960); // fitted to 800 x 600
    // The canvas order is read after a frame, by which time OrderFit must have passed its fitOrder
    // of 12 on to the canvas beside it.
    frames(1);
    EXPECT_EQ(copy->getComponent<lk::Canvas>()->sortingOrder, 12);
}

} // namespace
} // namespace lumenkite::test
