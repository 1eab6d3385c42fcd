#include "EventProbe.h"
#include "UiFixture.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

#include <string>
#include <vector>

using namespace lk;
using test::EventProbe;

namespace {

using Journal = std::vector<std::string>;

class EventSystemTest : public test::UiTest {
protected:
    EventSystemTest() {
        EventProbe::journal = &journal;
        system = SceneObject::create("EventSystem")->addComponent<EventSystem>();
        canvas = overlayCanvas();
    }
    ~EventSystemTest() override { EventProbe::journal = nullptr; }

    // An image with a probe, `size` wide, centred `position` from the screen's centre.
    SceneObject* target(const std::string& name, Vec2 position, Vec2 size = {100, 100},
                        SceneObject* parent = nullptr) {
        Image* img = imageAt(parent ? *parent : *canvas->sceneObject(), name, position, size);
        img->sceneObject()->addComponent<EventProbe>();
        return img->sceneObject();
    }

    // Screen centre is (400, 300).
    void moveTo(Vec2 p) {
        player.input().queueMouseMove(p);
        frames(1);
    }
    void press() {
        player.input().queueMouseButton(MouseButton::Left, true);
        frames(1);
    }
    void release() {
        player.input().queueMouseButton(MouseButton::Left, false);
        frames(1);
    }
    std::string top(Vec2 p) {
        std::vector<RaycastResult> hits;
        system->raycastAll(p, hits);
        return hits.empty() ? "nothing" : hits.front().object->name();
    }

    // A world canvas 800 x 600 at the origin, seen through an orthographic camera 100 units in
    // front that shows it one unit a pixel, with a probed image "Box" 100 wide, 100 left of its
    // centre (screen x 250..350).
    Camera* worldCanvasBox() {
        SceneObject* camObject = SceneObject::create("Camera");
        camObject->transform().setLocalPosition({0, 0, -100});
        auto* cam = camObject->addComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 300;
        SceneObject* worldObject = SceneObject::create("World", true);
        auto* world = worldObject->addComponent<Canvas>();
        world->renderMode = RenderMode::WorldSpace;
        world->worldCamera = cam;
        worldObject->uiRect()->setSizeDelta({800, 600});
        worldObject->transform().setPosition({0, 0, 0});
        SceneObject* box = element(*worldObject, "Box", {-100, 0}, {100, 100});
        box->addComponent<Image>();
        box->addComponent<EventProbe>();
        return cam;
    }

    EventSystem* system;
    Canvas* canvas;
};

TEST_F(EventSystemTest, PressAndReleaseOnOneElementIsAClick) {
    target("Button", {0, 0});
    moveTo({410, 310});
    press();
    release();
    moveTo({10, 10});
    EXPECT_EQ(journal, (Journal{"Button.PointerEnter", "Button.PointerDown", "Button.PointerUp",
                                "Button.PointerClick", "Button.PointerExit"}));
}

TEST_F(EventSystemTest, DragLeavingItsElementEndsThereAndDropsOnTheOther) {
    SceneObject* a = target("A", {-200, 0});
    target("B", {200, 0});
    moveTo({200, 300});
    press();
    moveTo({205, 300}); // within the threshold: no drag yet
    EXPECT_EQ(journal.back(), "A.PointerDown");
    moveTo({300, 300});
    moveTo({600, 300}); // over B now
    release();

    // Hover follows the pointer during the drag; the drag events stay with A.
    Journal expected{"A.PointerEnter", "A.PointerDown",  "A.PointerExit", "A.BeginDrag",
                     "A.Drag",         "B.PointerEnter", "A.Drag",        "A.PointerUp",
                     "B.Drop",         "A.EndDrag"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(a->getComponent<EventProbe>()->dragPositions,
              (std::vector<Vec2>{{300, 300}, {600, 300}}));
}

TEST_F(EventSystemTest, DragThresholdIsConfigurable) {
    SceneObject* a = target("A", {0, 0}, {300, 300});
    a->getComponent<EventProbe>()->quiet = {EventKind::PointerEnter, EventKind::Select,
                                            EventKind::UpdateSelected};
    system->pixelDragThreshold = 30;
    moveTo({400, 300});
    press();
    moveTo({420, 300});
    moveTo({429, 300});
    EXPECT_EQ(journal, (Journal{"A.PointerDown"}));
    moveTo({431, 300});
    release();
    EXPECT_EQ(journal, (Journal{"A.PointerDown", "A.BeginDrag", "A.Drag", "A.PointerUp",
                                "A.PointerClick", "A.EndDrag"}))
        << "released over the pressed element, a drag still ends in a click";
}

TEST_F(EventSystemTest, TopmostGraphicFirstAcrossCanvasesAndHierarchy) {
    Canvas* front = overlayCanvas("Front", 5);
    imageAt(*canvas->sceneObject(), "Back", {0, 0}, {400, 400});
    Image* high = imageAt(*front->sceneObject(), "High", {0, 0}, {100, 100});
    EXPECT_EQ(top({400, 300}), "High");
    EXPECT_EQ(top({550, 300}), "Back");

    front->sortingOrder = -1;
    EXPECT_EQ(top({400, 300}), "Back");
    front->sortingOrder = 5;

    // Inside one canvas a later sibling, and a child, draw over what comes before them.
    Image* later = imageAt(*front->sceneObject(), "Later", {0, 0}, {100, 100});
    EXPECT_EQ(top({400, 300}), "Later");
    imageAt(*high->sceneObject(), "Child", {0, 0}, {50, 50});
    EXPECT_EQ(top({400, 300}), "Later");
    later->sceneObject()->setSiblingIndex(0);
    EXPECT_EQ(top({400, 300}), "Child");

    // Not a raycast target, disabled, or on an inactive object: hits pass to what lies below.
    high->sceneObject()->child(0)->getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(top({400, 300}), "High");
    high->setEnabled(false);
    EXPECT_EQ(top({400, 300}), "Later");
    later->sceneObject()->setActive(false);
    EXPECT_EQ(top({400, 300}), "Back");
    front->setEnabled(false);
    canvas->sceneObject()->setActive(false);
    EXPECT_EQ(top({400, 300}), "nothing");
}

// Lets hits inside its own rectangle through, like a mask with a hole.
class Hole : public Behaviour, public RaycastFilter {
    LK_CLASS(Hole, Behaviour)
public:
    Rect screenHole;
    bool isRaycastLocationValid(Vec2 p, const Camera*) const override {
        return !screenHole.contains(p);
    }
    static void describe(TypeBuilder<Hole>&) {}
};

TEST_F(EventSystemTest, RaycastFilterLetsThePointReachWhatLiesBeneath) {
    target("Below", {0, 0}, {50, 50});
    SceneObject* mask = target("Mask", {0, 0}, {800, 600});
    mask->addComponent<Hole>()->screenHole = {375, 275, 50, 50};
    EXPECT_EQ(top({400, 300}), "Below");
    EXPECT_EQ(top({300, 300}), "Mask");
    moveTo({400, 300});
    press();
    release();
    EXPECT_EQ(journal[1], "Below.PointerDown");
}

// Hit-testing keeps what it learnt about still graphics between events: every change made
// between two events at the same point must show in the second answer.
TEST_F(EventSystemTest, HitsFollowEveryChangeBetweenEventsAtTheSamePoint) {
    const Vec2 centre{400, 300};
    SceneObject* panel = element(*canvas->sceneObject(), "Panel", {0, 0}, {800, 600});
    Image* a = imageAt(*panel, "A", {0, 0}, {100, 100});
    EXPECT_EQ(top(centre), "A");
    a->sceneObject()->uiRect()->setAnchoredPosition({200, 0});
    EXPECT_EQ(top(centre), "nothing") << "moved away";
    panel->uiRect()->setAnchoredPosition({-200, 0});
    EXPECT_EQ(top(centre), "A") << "its parent moved it back";
    a->sceneObject()->transform().setLocalScale({0.1f, 0.1f, 1});
    EXPECT_EQ(top({420, 300}), "nothing") << "shrunk";
    a->sceneObject()->transform().setLocalScale({1, 1, 1});
    a->sceneObject()->uiRect()->setSizeDelta({10, 10});
    EXPECT_EQ(top({420, 300}), "nothing") << "resized";
    a->sceneObject()->uiRect()->setSizeDelta({100, 100});

    // Re-parented into a canvas drawn above, then re-ordered below a sibling there.
    Canvas* front = overlayCanvas("Front", 3);
    Image* b = imageAt(*front->sceneObject(), "B", {0, 0}, {100, 100});
    EXPECT_EQ(top(centre), "B");
    a->sceneObject()->setParent(front->sceneObject(), false);
    a->sceneObject()->uiRect()->setAnchoredPosition({0, 0});
    EXPECT_EQ(top(centre), "A");
    a->sceneObject()->setSiblingIndex(0);
    EXPECT_EQ(top(centre), "B");
    front->renderMode = RenderMode::WorldSpace; // without a camera its graphics take no hits
    EXPECT_EQ(top(centre), "nothing");
    front->renderMode = RenderMode::ScreenSpaceOverlay;

    // Flags the placement does not cover: raycast target, enabled, a filter's own answer.
    b->raycastTarget = false;
    EXPECT_EQ(top(centre), "A");
    b->raycastTarget = true;
    b->setEnabled(false);
    EXPECT_EQ(top(centre), "A");
    b->setEnabled(true);
    Hole* hole = b->sceneObject()->addComponent<Hole>();
    EXPECT_EQ(top(centre), "B");
    hole->screenHole = {390, 290, 20, 20};
    EXPECT_EQ(top(centre), "A");
    hole->setEnabled(false);
    EXPECT_EQ(top(centre), "B") << "a disabled filter is not asked";
    hole->setEnabled(true);
    Hole* above = front->sceneObject()->addComponent<Hole>();
    above->screenHole = {390, 290, 20, 20};
    EXPECT_EQ(top(centre), "nothing") << "a filter on the canvas above both";
    player.destroyImmediate(*above);
    EXPECT_EQ(top(centre), "A");

    // Destroyed at once: gone from the next answer.
    player.destroyImmediate(*a->sceneObject());
    EXPECT_EQ(top(centre), "nothing");
    EXPECT_EQ(top({440, 300}), "B");
}

TEST_F(EventSystemTest, AStillPointerSeesGraphicsMoveAndCamerasChangeUnderIt) {
    target("A", {0, 0});
    SceneObject* a = canvas->sceneObject()->child(0);
    moveTo({400, 300});
    a->uiRect()->setAnchoredPosition({300, 0});
    frames(1);
    a->uiRect()->setAnchoredPosition({0, 0});
    frames(1);
    EXPECT_EQ(journal, (Journal{"A.PointerEnter", "A.PointerExit", "A.PointerEnter"}));

    // A bigger screen moves the overlay canvas, and the element with it, away from the pointer.
    app_.setScreenSize({1600, 1200});
    frames(1);
    EXPECT_EQ(journal.back(), "A.PointerExit");
    app_.setScreenSize({800, 600});
    frames(1);
    EXPECT_EQ(journal.back(), "A.PointerEnter");
    a->getComponent<Image>()->raycastTarget = false;
    frames(1);
    EXPECT_EQ(journal.back(), "A.PointerExit");
    a->getComponent<Image>()->raycastTarget = true;
    frames(1);
    EXPECT_EQ(journal.back(), "A.PointerEnter");
    EXPECT_EQ(journal.size(), 7u);

    // A world canvas seen through a camera whose own fields change: no object moves.
    Camera* cam = worldCanvasBox();
    EXPECT_EQ(top({300, 300}), "Box");
    cam->orthographicSize = 100; // zoomed in: the box now covers screen x -50..250
    EXPECT_EQ(top({300, 300}), "nothing");
    EXPECT_EQ(top({100, 300}), "Box");
    cam->transform()->setLocalPosition({-200, 0, -100});
    EXPECT_EQ(top({100, 300}), "nothing");
}

// A still pointer over nothing is not asked again while nothing is placed anew; what comes
// under it without moving (a flag turned on, a camera's view) must still be seen that frame.
TEST_F(EventSystemTest, AStillPointerOverNothingSeesWhatComesUnderIt) {
    SceneObject* a = target("A", {0, 0});
    auto* image = a->getComponent<Image>();
    image->raycastTarget = false;
    moveTo({400, 300});
    frames(2);
    EXPECT_TRUE(journal.empty());
    image->raycastTarget = true;
    frames(1);
    EXPECT_EQ(journal, (Journal{"A.PointerEnter"}));
    image->setEnabled(false);
    frames(1);
    image->setEnabled(true);
    frames(1);
    EXPECT_EQ(journal, (Journal{"A.PointerEnter", "A.PointerExit", "A.PointerEnter"}));

    // Over empty screen, a camera's zoom brings a world canvas's box under the pointer.
    moveTo({100, 300});
    Camera* cam = worldCanvasBox();
    frames(2);
    journal.clear();
    cam->orthographicSize = 100; // the box now covers screen x -50..250
    frames(1);
    EXPECT_EQ(journal, (Journal{"Box.PointerEnter"}));
}

TEST_F(EventSystemTest, DeactivatedOrDestroyedObjectsTakeNoEvents) {
    SceneObject* a = target("A", {0, 0});
    moveTo({400, 300});
    press();
    a->setActive(false);
    release(); // the pressed object is inactive: no release, no click
    EXPECT_EQ(journal, (Journal{"A.PointerEnter", "A.PointerDown"}));

    a->setActive(true);
    journal.clear();
    press();
    destroy(a);
    frames(1); // destruction happens at the end of this frame
    release();
    moveTo({10, 10});
    // The press comes before this frame's hover update; after the destruction nothing more.
    EXPECT_EQ(journal, (Journal{"A.PointerDown", "A.PointerEnter"}));

    // An object marked for destruction is not hit in the frame it is destroyed.
    SceneObject* b = target("B", {0, 0});
    journal.clear();
    b->getComponent<EventProbe>()->quiet = {};
    destroy(b);
    player.input().queueMouseMove({400, 300});
    player.input().queueMouseButton(MouseButton::Left, true);
    frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
}

TEST_F(EventSystemTest, ExecuteEventReachesExactlyTheObjectGiven) {
    SceneObject* parent = element(*canvas->sceneObject(), "Parent", {0, 0}, {10, 10});
    auto* click = parent->addComponent<test::ClickProbe>();
    SceneObject* child = element(*parent, "Child", {0, 0}, {10, 10});
    PointerEventData data(system);

    EXPECT_FALSE(executeEvent(child, EventKind::PointerClick, data));
    EXPECT_EQ(click->clicks, 0) << "no bubbling to the parent";
    EXPECT_TRUE(executeEvent(parent, EventKind::PointerClick, data));
    EXPECT_EQ(click->clicks, 1);
    EXPECT_EQ(executeHierarchy(child, EventKind::PointerClick, data), parent);
    EXPECT_EQ(click->clicks, 2);
    EXPECT_EQ(getEventHandler(child, EventKind::Drag), nullptr);

    BaseEventData base(system);
    EXPECT_FALSE(executeEvent(parent, EventKind::PointerClick, base))
        << "a pointer kind needs pointer data";
    click->setEnabled(false);
    EXPECT_FALSE(executeEvent(parent, EventKind::PointerClick, data));
    EXPECT_FALSE(executeEvent(nullptr, EventKind::PointerClick, data));
    EXPECT_EQ(click->clicks, 2);
}

TEST_F(EventSystemTest, TouchesArePointersOfTheirOwn) {
    SceneObject* a = target("A", {-200, 0});
    SceneObject* b = target("B", {200, 0});
    a->getComponent<EventProbe>()->quiet = {EventKind::Select, EventKind::Deselect,
                                            EventKind::UpdateSelected};
    b->getComponent<EventProbe>()->quiet = a->getComponent<EventProbe>()->quiet;
    Input& in = player.input();
    in.queueTouch(0, TouchPhase::Began, {200, 300});
    in.queueTouch(1, TouchPhase::Began, {600, 300});
    frames(1);
    in.queueTouch(1, TouchPhase::Ended, {600, 300});
    frames(1);
    in.queueTouch(0, TouchPhase::Ended, {600, 300});
    frames(1);
    EXPECT_EQ(journal, (Journal{"A.PointerEnter", "A.PointerDown", "B.PointerEnter",
                                "B.PointerDown", "B.PointerUp", "B.PointerClick", "B.PointerExit",
                                "A.PointerUp", "A.PointerExit"}));
}

TEST_F(EventSystemTest, SelectionFollowsPressesAndGetsKeyEvents) {
    SceneObject* a = target("A", {0, 0});
    a->getComponent<EventProbe>()->quiet = {EventKind::PointerEnter, EventKind::PointerExit,
                                            EventKind::PointerDown, EventKind::PointerUp,
                                            EventKind::PointerClick};
    moveTo({400, 300});
    press();
    release();
    EXPECT_EQ(system->currentSelectedObject(), nullptr) << "the probe does not select itself";
    system->setSelectedObject(a);
    player.input().queueKeyDown(Key::Return);
    frames(1);
    moveTo({10, 10});
    press(); // on nothing: the selection is cleared
    EXPECT_EQ(system->currentSelectedObject(), nullptr);
    Journal expected{"A.Select",         "A.UpdateSelected", "A.Submit",
                     "A.UpdateSelected", "A.UpdateSelected", "A.Deselect"};
    EXPECT_EQ(journal, expected);
}

} // namespace
