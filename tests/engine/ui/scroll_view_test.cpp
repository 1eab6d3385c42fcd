// Scroll views (wheel, drag, clipping of drawing and hits), content-size fitting, state colours
// of widgets, and the rule that shortcuts wait while a text field is edited.

#include "WidgetFixture.h"
#include "engine/input/Replay.h"
#include "engine/present/DrawListBuilder.h"
#include "engine/ui/layout/ContentSizeFit.h"
#include "engine/ui/layout/VerticalLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Shortcuts.h"

#include <vector>

using namespace lk;

namespace {

// Tests that need the list call buildList() first: until then view and content are null, and
// contentTop() reads through both.
class ScrollViewTest : public test::WidgetTest {
protected:
    // A 200x100 view at the screen's centre (400, 300) over a list of `rows` buttons 30 high,
    // whose content fits its rows.
    void buildList(int rows) {
        view = imageAt(*canvas->sceneObject(), "View", {0, 0}, {200, 100})
                   ->sceneObject()
                   ->addComponent<ScrollView>();
        // The content starts with no height of its own. The fitter below gives it 30 per row, so
        // ten rows make 300.
        SceneObject* list = element(*view->sceneObject(), "Content", {0, 0}, {200, 0}, {0.5f, 1});
        // Both anchors sit at the view's top middle, so the content is placed from the top edge
        // and its resting top is 50, half the view's height.
        list->uiRect()->setAnchorMin({0.5f, 1});
        list->uiRect()->setAnchorMax({0.5f, 1});
        list->addComponent<VerticalLayout>();
        list->addComponent<ContentSizeFit>();
        view->content = list->uiRect();
        content = list->uiRect();
        for (int i = 0; i < rows; ++i) {
            Image* row = imageAt(*list, "Row" + std::to_string(i + 1), {0, 0}, {200, 30});
            auto* button = row->sceneObject()->addComponent<Button>();
            // i is captured by value, so each button reports its own row number, counted from 1
            // like the names.
            button->onClick.addListener([this, i] { clicked.push_back(i + 1); });
        }
        // The frame lets layout and fitting run, so callers can read heights and click rows
        // straight away.
        frames(1);
    }
    // The content's top edge, in the view's units from the view's centre.
    float contentTop() const {
        // Measured in the view's own space with y up, so the value grows as the content moves up:
        // 50 at rest, 250 at the far end for ten rows.
        return view->sceneObject()->uiRect()->inverseTransformPoint(content->worldCorners()[1]).y;
    }
    void wheel(float steps) {
        // The pointer has to be over the view for the wheel to reach it. It stays at the centre
        // afterwards.
        player.input().queueMouseMove({400, 300});
        player.input().queueMouseWheel({0, steps});
        frames(1);
    }

    ScrollView* view = nullptr;
    UIRect* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, WheelAndDragMoveTheContentWithinItsLimits) {
    buildList(10);
    EXPECT_FLOAT_EQ(content->rect().height, 300) << "the list fits its ten rows";
    EXPECT_FLOAT_EQ(contentTop(), 50) << "at rest the content's top meets the view's top";

    wheel(-2); // towards the user: the content moves up by two steps of 40
    EXPECT_FLOAT_EQ(contentTop(), 130);
    // Ten steps would ask for 130 + 400 = 530, but the content can rise only by the height that
    // does not fit: 300 - 100 = 200 above the resting 50.
    wheel(-10);
    EXPECT_FLOAT_EQ(contentTop(), 250) << "stops where the last row meets the view's bottom";
    // Steps count from the stopped position, not from the 530 that was asked for: 250 - 3 x 40 =
    // 130.
    wheel(3);
    EXPECT_FLOAT_EQ(contentTop(), 130);
    wheel(50);
    EXPECT_FLOAT_EQ(contentTop(), 50);

    // A drag that starts on a row (buttons do not drag) scrolls the view with the pointer.
    player.input().queueMouseMove({400, 320});
    player.input().queueMouseButton(MouseButton::Left, true);
    frames(1);
    // The pointer travels from 320 to 360 in three frames. The content ends 40 higher, at 90, so
    // the pixels used up by the threshold are made good once the drag has begun.
    for (float y : {330.0f, 345.0f, 360.0f}) {
        player.input().queueMouseMove({400, y});
        frames(1);
    }
    player.input().queueMouseButton(MouseButton::Left, false);
    frames(1);
    EXPECT_NEAR(contentTop(), 90, 0.01) << "40 pixels of drag, 10 of them inside the threshold";
    EXPECT_TRUE(clicked.empty()) << "a drag is no click";
}

TEST_F(ScrollViewTest, RowsOutsideTheViewAreNeitherHitNorDrawnThere) {
    buildList(10);
    // Row 4 lies 90..120 below the content's top, so under the view's bottom edge (y 250).
    clickAt({400, 235});
    EXPECT_TRUE(clicked.empty()) << "the part outside the view takes no click";
    // The content's top is at y 350 on screen, so 340 is 10 below it, inside row 1.
    clickAt({400, 340});
    EXPECT_EQ(clicked, std::vector<int>{1});
    // Two steps raise the content's top from y 350 to 430, so hits must follow the moved rows: 170
    // / 30 lies in the sixth.
    wheel(-2);
    clickAt({400, 260}); // 40 under the centre: 170 under the content's top, row 6
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[1], 6);

    DrawListBuilder builder;
    DrawList list;
    builder.build({800, 600}, list);
    ASSERT_EQ(list.clips.size(), 1u) << "all rows share the view's clip";
    // The view covers y 250 to 350 counted from the bottom, so its top edge is 600 - 350 = 250
    // counted from the top.
    EXPECT_EQ(list.clips[0], (Rect{300, 250, 200, 100})) << "top-left origin, y down";
    int clipped = 0;
    for (const DrawCommand& c : list.commands) {
        // clip is an index into list.clips, so 0 names the view's rectangle.
        clipped += c.clip == 0 ? 1 : 0;
    }
    EXPECT_EQ(clipped, 11) << "the view's own picture and its ten rows";
    // Together with the count above, this shows that no command is left unclipped. Rows 1 and 2
    // are now wholly above the view and still have their commands: clipping cuts them, nothing
    // drops them.
    EXPECT_EQ(list.commands.size(), 11u);
}

// The outer height depends on the inner ones, so the inner lists must be fitted first. In the
// wrong order the outer list would add up old heights and be right only a frame later.
TEST_F(ScrollViewTest, NestedListsFitInsideOutInOneFrame) {
    SceneObject* outer = element(*canvas->sceneObject(), "Outer", {0, 0}, {300, 0});
    outer->addComponent<VerticalLayout>()->spacing = 10;
    outer->addComponent<ContentSizeFit>();
    std::vector<SceneObject*> inner;
    for (int i = 0; i < 2; ++i) {
        SceneObject* list = element(*outer, "Inner" + std::to_string(i), {0, 0}, {300, 0});
        list->addComponent<VerticalLayout>();
        list->addComponent<ContentSizeFit>();
        inner.push_back(list);
    }
    for (int r = 0; r < 3; ++r) {
        element(*inner[0], "Row", {0, 0}, {300, 20});
    }
    element(*inner[1], "Row", {0, 0}, {300, 50});
    // Just one frame: 3 x 20 = 60 and 50 inside, then 60 + 10 + 50 = 120 outside.
    frames(1);
    EXPECT_FLOAT_EQ(inner[0]->uiRect()->rect().height, 60);
    EXPECT_FLOAT_EQ(outer->uiRect()->rect().height, 60 + 10 + 50);

    // A hidden row takes no room, so the first inner list shrinks from 60 to 40 and the outer one
    // to 100.
    inner[0]->child(0)->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(outer->uiRect()->rect().height, 40 + 10 + 50) << "follows hidden rows";
}

TEST_F(ScrollViewTest, WidgetsTintTheirPictureByState) {
    auto* button = widget<Button>("Save", {0, 0});
    auto* picture = button->getComponent<Image>();
    picture->setColor({0, 0.5f, 1, 1});
    // The button tints the graphic it is given here, so the tint is read back from the picture,
    // not from the button.
    button->targetGraphic = picture;
    button->transition = Selectable::Transition::ColorTint;
    button->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};

    player.input().queueMouseMove({400, 300});
    frames(1);
    EXPECT_EQ(picture->stateTint(), button->colors.highlightedColor);
    player.input().queueMouseButton(MouseButton::Left, true);
    frames(1);
    EXPECT_EQ(picture->stateTint(), button->colors.pressedColor);
    player.input().queueMouseMove({100, 100}); // held, but off the button
    frames(1);
    EXPECT_EQ(picture->stateTint(), button->colors.normalColor);
    player.input().queueMouseButton(MouseButton::Left, false);
    frames(1);
    // No frame runs before the next check: setInteractable() must apply the disabled tint itself.
    button->setInteractable(false);
    EXPECT_EQ(picture->stateTint(), button->colors.disabledColor);
    EXPECT_EQ(picture->color(), (Color{0, 0.5f, 1, 1})) << "the picture's own colour stays";

    DrawListBuilder builder;
    DrawList list;
    builder.build({800, 600}, list);
    ASSERT_FALSE(list.vertices.empty());
    // Vertex colours are bytes: 0.78 x 255 = 198.9, rounded to 199. The alpha of 128 is about half
    // of 255 and comes from the disabled tint, since the picture's own alpha is 1.
    EXPECT_EQ(list.vertices[0].color.b, 199) << "drawn in colour times tint (1 x 0.78)";
    EXPECT_EQ(list.vertices[0].color.a, 128);
}

TEST_F(ScrollViewTest, ShortcutsWaitWhileATextFieldIsEdited) {
    auto* field = widget<InputField>("Level", {0, 0}, {200, 40});
    EXPECT_TRUE(shortcutsAllowed());
    clickAt({400, 300});
    EXPECT_EQ(focusedInputField(), field);
    EXPECT_FALSE(shortcutsAllowed());
    key(Key::Return);
    EXPECT_TRUE(shortcutsAllowed()) << "Return ends the edit";
    clickAt({400, 300});
    // The field is hidden in the middle of an edit and no frame follows, so shortcutsAllowed()
    // must notice at once.
    field->sceneObject()->setActive(false);
    EXPECT_TRUE(shortcutsAllowed()) << "a hidden field has no keyboard";
}

TEST(MouseWheelTest, ReplayStepsAddUpWithinAFrameAndLastOneFrame) {
    auto events = parseReplay("3 mouse wheel 0 -3\n3 mouse wheel 1 1\n", "w.replay");
    ASSERT_TRUE(events) << events.error();
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].kind, ReplayEvent::Kind::MouseWheel);
    // A wheel line needs both an x and a y amount.
    EXPECT_FALSE(parseReplay("3 mouse wheel 0\n", "w.replay"));

    Player player(std::make_unique<SimulatedClock>(0.1));
    ReplayPlayer replay(player, std::move(*events));
    std::vector<Vec2> seen;
    // The hook samples once per frame after input is taken in, so seen[n] belongs to frame n + 1.
    player.addHook(FramePhase::AfterInput,
                   [&] { seen.push_back(player.input().mouseScrollDelta()); });
    player.run(4);
    ASSERT_EQ(seen.size(), 4u);
    // Both events name frame 3, and their amounts add up: (0, -3) + (1, 1) = (1, -2).
    EXPECT_EQ(seen[2], (Vec2{1, -2}));
    // The scroll is an amount per frame, so it is back to zero without any event saying so.
    EXPECT_EQ(seen[3], (Vec2{0, 0}));
}

} // namespace
