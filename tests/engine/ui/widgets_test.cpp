/*
 * Drives buttons, toggles, text fields, sliders, dropdowns and event triggers mostly as a player
 * would, by queueing pointer and key input and running frames, then compares the widgets' state
 * with what their listeners recorded. The listeners append to lists, so the tests check the order
 * and number of notifications as well as the final values. Widgets sit relative to the centre of
 * the 800 x 600 screen, so a widget at {0, 0} is clicked at (400, 300). Many steps build on the
 * state left by the step before, so they cannot be reordered freely.
 */
#include "WidgetFixture.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/layout/VerticalLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/EventTrigger.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/UIEvent.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace lk;

namespace {

class WidgetsTest : public test::WidgetTest {};

TEST(UIEventTest, ListenersMayRemoveThemselvesWhileItIsRaised) {
    UIEvent<int> e;
    std::vector<std::string> calls;
    // The lambda captures this variable by reference because the id is known only after
    // addListener() returns. It is set by the time the event is raised.
    UIEvent<int>::ListenerId once = 0;
    once = e.addListener([&](int v) {
        calls.push_back("once " + std::to_string(v));
        // Removing itself must not make the running invoke() skip the next listener: "always 1"
        // still has to follow "once 1".
        e.removeListener(once);
    });
    e.addListener([&](int v) {
        calls.push_back("always " + std::to_string(v));
        if (v == 1) {
            // A listener added during a call first hears the next one, so there is a "late 2" but
            // no "late 1". The check on v keeps it from being added twice.
            e.addListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
        }
    });
    // The exception must stay inside invoke() and be logged. In the second call "late" stands
    // after this listener and is still reached.
    e.addListener([](int) { throw std::runtime_error("listener broke"); });
    log::Capture logs;
    e.invoke(1);
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "always 1", "always 2", "late 2"}));
    EXPECT_TRUE(logs.contains(log::Level::Error, "listener broke"));
    // Four were added and one removed itself: "always", the throwing one and "late" remain.
    EXPECT_EQ(e.listenerCount(), 3u);
    // The id was used up by the removal inside the call, so a second removal reports false.
    EXPECT_FALSE(e.removeListener(once));

    UIEvent<int> copy = e;
    EXPECT_EQ(copy.listenerCount(), 0u) << "listeners are not copied";
}

TEST_F(WidgetsTest, ButtonClickedThroughThePointer) {
    auto* button = widget<Button>("Button", {0, 0});
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    clickAt({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(system->currentSelectedObject(), button->sceneObject());
    // The click above also selected the button, and that is what lets Return reach it without the
    // pointer.
    key(Key::Return); // submit while selected
    EXPECT_EQ(clicks, 2);
    clickAt({100, 100}); // elsewhere
    button->interactable = false;
    clickAt({400, 300});
    EXPECT_EQ(clicks, 2);

    // A press on the button released elsewhere is no click.
    button->interactable = true;
    player.input().queueMouseMove({400, 300});
    player.input().queueMouseButton(MouseButton::Left, true);
    frames(1);
    // The move and the release arrive in the same frame. The release counts at (700, 500), so it
    // must not be matched with the earlier press.
    player.input().queueMouseMove({700, 500});
    player.input().queueMouseButton(MouseButton::Left, false);
    frames(1);
    EXPECT_EQ(clicks, 2);

    // A synthetic click on the button's object reaches it, as scripts send one.
    PointerEventData synthetic(system);
    // This goes straight to the object with no press, no ray and no pointer position, so it shows
    // that the click handler needs none of them.
    executeEvent(button->sceneObject(), EventKind::PointerClick, synthetic);
    EXPECT_EQ(clicks, 3);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    auto* group = SceneObject::create("Tabs")->addComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The offsets -200, 0 and 200 put the tabs at x 200, 400 and 600 on screen.
        auto* t = widget<Toggle>("Tab" + std::to_string(i), {-200.0f + 200 * i, 0});
        // Switched off before it joins the group and gets its listener, so the set-up leaves
        // nothing in changes.
        t->setIsOnWithoutNotify(false);
        t->setGroup(group);
        t->onValueChanged.addListener([&changes, i](bool on) {
            changes.push_back(std::to_string(i) + (on ? " on" : " off"));
        });
        tabs.push_back(t);
    }
    frames(1); // the group starts: none on, so the first goes on
    EXPECT_TRUE(tabs[0]->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on"}));

    changes.clear();
    clickAt({600, 300}); // the third tab
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{tabs[2]}));
    // The tab that loses its place is heard before the one that takes it, so a listener that shows
    // and hides pages sees the old one close first.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));

    changes.clear();
    clickAt({600, 300}); // clicking the tab that is on cannot switch it off
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_TRUE(changes.empty());

    group->allowSwitchOff = true;
    // The same click that did nothing above now leaves the group with none on.
    clickAt({600, 300});
    EXPECT_FALSE(group->anyTogglesOn());

    // Telling the group a toggle is on turns the others off.
    tabs[0]->setIsOnWithoutNotify(true);
    // Without notify silences the listeners only. The group still learns of the change and turns
    // tab 0 off.
    tabs[1]->setIsOnWithoutNotify(true);
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{tabs[1]}));
    tabs[0]->setIsOnWithoutNotify(true);
    group->notifyToggleOn(*tabs[0], false);
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{tabs[0]}));

    // A toggle outside the group is refused.
    auto* stray = widget<Toggle>("Stray", {0, 200});
    // The stray toggle never had setGroup() called, so the group logs an error and leaves its own
    // tabs alone.
    group->notifyToggleOn(*stray);
    EXPECT_TRUE(logs.contains(log::Level::Error, "is not part of toggle group")) << logs.dump();
    EXPECT_TRUE(tabs[0]->isOn());
}

TEST_F(WidgetsTest, InputFieldEditsTextWithTheKeyboard) {
    auto* field = widget<InputField>("Level", {0, 0}, {200, 40});
    auto* label = test::UiTest::element(*field->sceneObject(), "Text", {0, 0}, {200, 40})
                      ->addComponent<TextLabel>();
    field->textComponent = label;
    std::vector<std::string> changed, ended;
    field->onValueChanged.addListener([&](const std::string& t) { changed.push_back(t); });
    field->onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });

    clickAt({400, 300});
    ASSERT_TRUE(field->isFocused());
    typeText("Lv 1");
    // The caret moves from the end, 4, to 2, between "Lv" and " 1".
    key(Key::LeftArrow);
    key(Key::LeftArrow);
    typeText("\xE4\xB8\xAD"); // a CJK character in the middle
    // One press removes the whole three-byte character, not its last byte. The second removes the
    // "v", leaving "L 1" with the caret at 1.
    key(Key::Backspace);
    key(Key::Backspace);
    // Delete takes the space after the caret and the caret stays at 1, giving "L1".
    key(Key::Delete);
    EXPECT_EQ(field->text(), "L1");
    EXPECT_EQ(field->caretPosition(), 1u);
    key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    // One entry: the end of the edit is reported once, however many keys were pressed.
    EXPECT_EQ(ended, (std::vector<std::string>{"L1"}));
    EXPECT_EQ(label->text(), "L1");
    EXPECT_EQ(changed.back(), "L1");
    typeText("ignored");
    EXPECT_EQ(field->text(), "L1") << "not focused after Return";

    // Escape ends the edit with the text as it was.
    clickAt({400, 300});
    typeText("xyz");
    key(Key::Escape);
    EXPECT_EQ(field->text(), "L1");
    EXPECT_EQ(ended.back(), "L1");

    // Selecting something else ends the edit.
    clickAt({400, 300});
    typeText("!");
    // The field covers x 300 to 500 and y 280 to 320, so this click lands outside it. Unlike
    // Escape, losing the selection keeps what was typed.
    clickAt({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "L1!");
}

TEST_F(WidgetsTest, InputFieldContentTypesRefuseCharacters) {
    struct Case {
        ContentType type;
        // Zero means no limit, as the last case shows by keeping seven characters.
        int limit;
        std::string typed;
        std::string result;
    };
    // Characters are judged one by one and a refused one is just left out. In "-1.2.5x" the first
    // point is taken, the second point and the x are refused, and "-1.25" remains. A minus counts
    // only at the start, so "-4-5" gives "-45".
    const Case cases[] = {
        {ContentType::IntegerNumber, 0, "12a3", "123"},
        {ContentType::IntegerNumber, 0, "-4-5", "-45"},
        {ContentType::IntegerNumber, 0, "7.5", "75"},
        {ContentType::DecimalNumber, 0, "-1.2.5x", "-1.25"},
        {ContentType::Alphanumeric, 0, "a b_9", "ab9"},
        {ContentType::Standard, 3, "abcdef", "abc"},
        {ContentType::Standard, 0, "tab\there", "tabhere"},
    };
    for (const Case& c : cases) {
        auto* field = widget<InputField>("Field", {0, 0}, {200, 40});
        field->setContentType(c.type);
        field->setCharacterLimit(c.limit);
        // Selecting the field starts the edit without a click, so typed text reaches it.
        system->setSelectedObject(field->sceneObject());
        typeText(c.typed);
        EXPECT_EQ(field->text(), c.result) << c.typed;
        // Text set by code follows the same rules.
        field->setText(c.typed);
        EXPECT_EQ(field->text(), c.result) << "set: " << c.typed;
        // The edit ends before its field is destroyed, so the selection does not point at a dead
        // object when the next case starts.
        system->setSelectedObject(nullptr);
        destroyImmediate(field->sceneObject());
    }
    // Nothing goes in front of a leading minus sign.
    auto* field = widget<InputField>("Field", {0, 0}, {200, 40});
    field->setContentType(ContentType::IntegerNumber);
    system->setSelectedObject(field->sceneObject());
    typeText("-5");
    // With the caret in front of the minus, both the 9 and a second minus are refused and the text
    // stays as it was.
    key(Key::Home);
    typeText("9-");
    EXPECT_EQ(field->text(), "-5");
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndClampsItsValue) {
    auto* slider = widget<Slider>("Slider", {0, 0}, {200, 20});
    slider->setMinValue(10);
    slider->setMaxValue(20);
    std::vector<float> values;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });
    // The slider spans x 300 to 500, so 350 is 50 / 200 = 0.25 of the way: 10 + 0.25 x 10 = 12.5.
    clickAt({350, 300}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    // The present value is rounded at once, and listeners hear of it: this is the 13 in the list
    // checked below.
    slider->setWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 13) << "rounded to the nearest whole number";

    // Dragging begins at once and clamps at the ends.
    player.input().queueMouseMove({450, 300});
    player.input().queueMouseButton(MouseButton::Left, true);
    frames(1);
    // 452 maps to 17.6, which also rounds to 18. The value does not change, so no second 18 is
    // recorded.
    player.input().queueMouseMove({452, 300});
    frames(1);
    // The pointer is far past the right end, and the value stops at the maximum of 20.
    player.input().queueMouseMove({900, 300});
    frames(1);
    player.input().queueMouseButton(MouseButton::Left, false);
    frames(1);
    EXPECT_EQ(values, (std::vector<float>{12.5f, 13, 18, 20})) << "17.5 rounds to 18";

    slider->setValue(-1e30f);
    EXPECT_EQ(slider->value(), 10);
    // With both ends at 10, the usual (value - min) / (max - min) would divide zero by zero, so
    // the normalized value has to be a plain 0.
    slider->setMaxValue(10); // an empty range
    EXPECT_EQ(slider->normalizedValue(), 0);
    slider->sceneObject()->uiRect()->setSizeDelta({0, 20}); // no length: the pointer maps nothing
    clickAt({400, 300});
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(WidgetsTest, DropdownOpensItsListAndTakesTheChosenOption) {
    auto* dropdown = widget<Dropdown>("Speed", {0, 0}, {200, 40});
    auto* caption =
        element(*dropdown->sceneObject(), "Label", {0, 0}, {200, 40})->addComponent<TextLabel>();
    dropdown->captionText = caption;
    SceneObject* tmpl = element(*dropdown->sceneObject(), "Template", {0, -100}, {200, 150});
    SceneObject* item = element(*tmpl, "Item", {0, 0}, {200, 40});
    item->addComponent<Image>();
    auto* itemToggle = item->addComponent<Toggle>();
    auto* itemLabel = element(*item, "Item Label", {0, 0}, {200, 40})->addComponent<TextLabel>();
    tmpl->addComponent<VerticalLayout>();
    // The template is only a pattern for the list and stays hidden itself.
    tmpl->setActive(false);
    dropdown->listTemplate = tmpl;
    // These two point into the template and tell the dropdown which parts of an item carry the
    // tick and the text.
    dropdown->itemToggle = itemToggle;
    dropdown->itemText = itemLabel;
    dropdown->addOptions({"slow", "normal", "fast"});
    std::vector<int> picked;
    dropdown->onValueChanged.addListener([&](int v) { picked.push_back(v); });
    // Adding the first options updates the caption directly, with no frame in between.
    EXPECT_EQ(caption->text(), "slow");

    clickAt({400, 300});
    ASSERT_TRUE(dropdown->isExpanded());
    std::vector<Toggle*> items = dropdown->shownItems();
    ASSERT_EQ(items.size(), 3u);
    // The item of the current value, 0, is shown as on. Opening the list raises no change, since
    // picked later holds the click alone.
    EXPECT_TRUE(items[0]->isOn());
    // The list sorts above a panel that comes later in the hierarchy.
    imageAt(*canvas->sceneObject(), "Cover", {0, 0}, {800, 600});
    frames(1); // the list is laid out
    // Read only after the layout frame: before it, the items do not have their final places.
    Vec3 third = items[2]->sceneObject()->transform().position();
    clickAt(third.xy());
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(picked, (std::vector<int>{2}));
    EXPECT_EQ(caption->text(), "fast");

    // Three options give the indices 0 to 2, so 7 becomes 2.
    dropdown->setValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "kept within the options";
    dropdown->clearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");

    dropdown->listTemplate = nullptr;
    // Without a template show() returns false and logs an error instead of opening.
    EXPECT_FALSE(dropdown->show());
    EXPECT_TRUE(logs.contains(log::Level::Error, "cannot open")) << logs.dump();
}

TEST_F(WidgetsTest, EventTriggerEntriesTakeTheirKindsAndStopBubbling) {
    Image* parentImage = imageAt(*canvas->sceneObject(), "Parent", {0, 0}, {300, 300});
    auto* parentButton = parentImage->sceneObject()->addComponent<Button>();
    int parentClicks = 0;
    parentButton->onClick.addListener([&] { ++parentClicks; });
    // The node lies over the middle of its parent, so a click at the centre meets the node first
    // and could bubble up to the parent's button.
    Image* node = imageAt(*parentImage->sceneObject(), "Node", {0, 0}, {100, 100});
    auto* trigger = node->sceneObject()->addComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->addEntry(EventKind::PointerDown, [&](BaseEventData&) { seen.push_back("down"); });
    trigger->addEntry(EventKind::PointerClick, [&](BaseEventData&) { seen.push_back("click"); });
    trigger->addEntry(EventKind::PointerClick, [&](BaseEventData&) {
        seen.push_back("click again");
        // The entry is added while the click is being handed out, so the list in use must bear
        // growing. It hears only later clicks.
        trigger->addEntry(EventKind::PointerClick, [&](BaseEventData&) { seen.push_back("new"); });
    });
    clickAt({400, 300});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "click", "click again"}));
    EXPECT_EQ(parentClicks, 0) << "the trigger takes the click even for kinds it lists";

    seen.clear();
    PointerEventData data(system);
    executeEvent(node->sceneObject(), EventKind::EndDrag, data); // no entry: nothing happens
    EXPECT_TRUE(seen.empty());
    // Handling this click adds yet another "new" entry, but only the one from the first click is
    // heard.
    executeEvent(node->sceneObject(), EventKind::PointerClick, data);
    EXPECT_EQ(seen, (std::vector<std::string>{"click", "click again", "new"}));
}

} // namespace
