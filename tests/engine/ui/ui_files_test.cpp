/*
 * Reads a UI panel from template text, places it in the scene and checks that fields, links
 * between components and the handling of bad values come out right in the live objects. It then
 * copies the panel and changes only the copy, to show that the two share neither a toggle group
 * nor listeners. The order matters: listeners are added to the original before the copy is made,
 * and the original is checked again after the copy has changed.
 */
#include "UiFixture.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/SceneFileReader.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/widgets/EventTrigger.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Toggle.h"

#include <string>

using namespace lk;

namespace {

class UiFilesTest : public test::UiTest {
protected:
    // Registration comes before the test body, because the template names its components by type.
    UiFilesTest() { registerEngineClasses(); }
};

// A small panel as a template file: a grid of two tab toggles in a group, an integer input
// field, an event trigger and a mesh with a bad triangle.
const char* const kPanel = R"({"format": "lumenkite-template", "version": 1, "objects": [
  { "id": 1, "name": "Panel", "components": [
      { "type": "UIRect", "id": 2, "fields": { "sizeDelta": [400, 300] } },
      { "type": "Canvas", "id": 3, "fields": { "sortingOrder": 4 } },
      { "type": "ToggleGroup", "id": 4, "fields": { "allowSwitchOff": false } },
      { "type": "GridLayout", "id": 5, "fields": { "cellSize": [50, 40], "constraint": 1,
                                                   "constraintCount": 2 } } ],
    "children": [
      { "id": 10, "name": "TabA", "components": [
          { "type": "UIRect", "id": 11 },
          { "type": "Image", "id": 12, "fields": { "color": [1, 0, 0, 1] } },
          { "type": "Toggle", "id": 13, "fields": { "isOn": false, "group": 4 } },
          { "type": "EventTrigger", "id": 14, "fields": { "triggers": [ { "eventID": 4 } ] } } ] },
      { "id": 20, "name": "TabB", "components": [
          { "type": "UIRect", "id": 21 },
          { "type": "Image", "id": 22 },
          { "type": "Toggle", "id": 23, "fields": { "isOn": true, "group": 4 } } ] },
      { "id": 30, "name": "Level", "components": [
          { "type": "UIRect", "id": 31 },
          { "type": "Image", "id": 32, "fields": { "raycastTarget": false } },
          { "type": "InputField", "id": 33, "fields": { "contentType": 1, "text": "12x3" } } ] },
      { "id": 40, "name": "Mesh", "components": [
          { "type": "UIRect", "id": 41 },
          { "type": "MeshGraphic", "id": 42, "fields": {
              "vertices": [ { "position": [0, 0, 0] }, { "position": [1, 0, 0] },
                            { "position": [0, 1, 0] } ],
              "triangles": [0, 1, 2, 2, 1, 9] } } ] } ] } ] })";

TEST_F(UiFilesTest, UiComponentsReadFromATemplateAndCopyWithoutListeners) {
    // A failed read gives null and leaves its reason in the log, which is why the log is printed
    // below.
    std::unique_ptr<SceneObject> detached = readTemplateText(kPanel, "Panel.template");
    ASSERT_NE(detached, nullptr) << logs.dump();
    // Ownership moves into the call, and panel is a plain pointer from here on.
    SceneObject* panel = SceneObject::placeDetached(std::move(detached), nullptr);
    // The grid gives its cells their sizes during this frame, and the toggle group has had its
    // chance to correct the tabs before they are checked.
    frames(1);

    EXPECT_EQ(panel->getComponent<Canvas>()->sortingOrder, 4);
    auto* tabA = panel->findChild("TabA")->getComponent<Toggle>();
    auto* tabB = panel->findChild("TabB")->getComponent<Toggle>();
    // The file's "group": 4 is the id of the ToggleGroup on the panel, so the reader must turn ids
    // into pointers across objects.
    EXPECT_EQ(tabA->group(), panel->getComponent<ToggleGroup>());
    // The group may not be wholly off, but TabB is already on, so TabA is left as the file says.
    EXPECT_FALSE(tabA->isOn());
    EXPECT_TRUE(tabB->isOn());
    EXPECT_EQ(panel->findChild("TabA")->getComponent<Image>()->color(), (Color{1, 0, 0, 1}));
    // The file holds "12x3". Loaded text passes through the content type's rule too, which drops
    // the x.
    EXPECT_EQ(panel->findChild("Level")->getComponent<InputField>()->text(), "123");
    EXPECT_FALSE(panel->findChild("Level")->getComponent<Image>()->raycastTarget);
    ASSERT_EQ(panel->findChild("TabA")->getComponent<EventTrigger>()->triggers.size(), 1u);
    EXPECT_EQ(panel->findChild("TabA")->getComponent<EventTrigger>()->triggers[0].eventID,
              EventKind::PointerClick);
    // TabB's UIRect has no size in the file, so 50 x 40 can come only from the grid's cellSize.
    EXPECT_EQ(panel->findChild("TabB")->uiRect()->rect().size(), (Vec2{50, 40}))
        << "the grid placed the cells";
    // The second triangle names vertex 9, but there are three vertices. It alone is dropped and
    // the first keeps its three indices.
    EXPECT_EQ(panel->findChild("Mesh")->getComponent<MeshGraphic>()->mesh().indices.size(), 3u);
    EXPECT_TRUE(logs.contains(log::Level::Error, "triangle (2, 1, 9) refused")) << logs.dump();

    // A copy keeps the settings, remaps the group into the copy and takes no listener.
    int heard = 0;
    // Both listeners add to the same counter, so one check at the end covers the toggle and the
    // trigger.
    tabA->onValueChanged.addListener([&](bool) { ++heard; });
    panel->findChild("TabA")->getComponent<EventTrigger>()->triggers[0].callback->addListener(
        [&](BaseEventData&) { ++heard; });
    SceneObject* copy = instantiate(*panel);
    auto* copyA = copy->findChild("TabA")->getComponent<Toggle>();
    EXPECT_EQ(copyA->group(), copy->getComponent<ToggleGroup>());
    EXPECT_EQ(copyA->onValueChanged.listenerCount(), 0u);
    auto* copyTrigger = copy->findChild("TabA")->getComponent<EventTrigger>();
    ASSERT_EQ(copyTrigger->triggers.size(), 1u);
    EXPECT_EQ(copyTrigger->triggers[0].callback->listenerCount(), 0u);
    // Turning the copy's TabA on must switch off the copy's own TabB. Had the copy kept the old
    // group pointer, the original's TabB would be at risk instead.
    copyA->setIsOn(true);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(copy->findChild("TabB")->getComponent<Toggle>()->isOn());
    EXPECT_TRUE(tabB->isOn()) << "the original group is untouched";
}

} // namespace
