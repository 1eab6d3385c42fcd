#include "components/GameObjectIndex.h"
#include "components/PlaySpineAnim.h"
#include "components/ScreenShake.h"
#include "components/ScreenSlide.h"
#include "engine/serialize/ObjectTemplate.h"
#include "support/ComponentFixture.h"

#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

using ComponentTemplateTest = ComponentTest;

// The components by their registered names, with fields and references inside the template.
TEST_F(ComponentTemplateTest, ComponentsReadFromATemplateFileAndWorkInTheCopy) {
    const char* text = R"({"format": "lumenkite-template", "version": 1, "objects": [
        {"id": 1, "name": "Panel", "components": [
            {"type": "UIRect", "id": 2},
            {"type": "ScreenSlide", "id": 3},
            {"type": "ScreenShake", "id": 4, "fields": {"duration": 1.25, "strength": 8}},
            {"type": "GameObjectIndex", "id": 5, "fields": {"mIndexList": [9]}},
            {"type": "SkeletonAnimation", "id": 6, "fields": {"animationName": ""}},
            {"type": "PlaySpineAnim", "id": 7, "fields": {"spine": 6, "anim": "idle"}}],
         "children": [{"id": 8, "name": "Btn", "components": [{"type": "Transform", "id": 9}]}]}]})";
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
    EXPECT_EQ(index->Find("Panel/Btn"), copy->findChild("Btn"));

    auto* play = copy->getComponent<PlaySpineAnim>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->spine.get(), copy->getComponent<lk::SkeletonAnimation>());
    EXPECT_EQ(play->anim, "idle");
}

} // namespace
} // namespace lumenkite::test
