// The UI widgets for scripts: lk.Selectable, lk.Button, lk.Toggle, lk.InputField, lk.Slider,
// lk.Dropdown; their listener lists are lk.UIEvent values (button.onClick:AddListener(fn)).

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptEvents.h"

namespace lumenkite {

// Registers the interactive widgets, with Selectable first because the five others name it as
// their base. State that has a setter is bound as a property, so a script's assignment runs that
// setter, and the WithoutNotify methods are offered beside it as a separate route. Listener lists
// are handed out by scriptEvent, which receives the widget together with a function that finds the
// event inside it. That pair is built anew on each read of an event getter.
void bindUIWidgets(lua_State* L) {
    // Writing `interactable` sets the member directly; IsInteractable asks the widget through its
    // method.
    lua::ClassBinder<lk::Selectable>(L, "lk.Selectable")
        .base<lk::Behaviour>()
        .field("interactable", &lk::Selectable::interactable)
        .method("IsInteractable", &lk::Selectable::isInteractable)
        .method("Select", &lk::Selectable::select);

    lua::ClassBinder<lk::Button>(L, "lk.Button")
        .base<lk::Selectable>()
        .getter("onClick", [](lk::Button& b) {
            // The unary plus turns the lambda into a plain function pointer, which is possible
            // only because it captures nothing. The widget is therefore passed in as `x` instead
            // of being captured.
            return scriptEvent(
                b, +[](lk::Button& x) -> lk::UIEvent<>& { return x.onClick; });
        });

    lua::ClassBinder<lk::Toggle>(L, "lk.Toggle")
        .base<lk::Selectable>()
        .property("isOn", &lk::Toggle::isOn, &lk::Toggle::setIsOn)
        .method("SetIsOnWithoutNotify", &lk::Toggle::setIsOnWithoutNotify)
        .getter("onValueChanged", [](lk::Toggle& t) {
            // The return type is spelled out as a reference: a deduced one would drop the
            // reference and try to return the event by value.
            return scriptEvent(
                t, +[](lk::Toggle& x) -> lk::UIEvent<bool>& { return x.onValueChanged; });
        });

    // The two text lambdas give the binder a plain function of one string, whatever the exact
    // signatures of setText and setTextWithoutNotify are.
    lua::ClassBinder<lk::InputField>(L, "lk.InputField")
        .base<lk::Selectable>()
        .property("text", &lk::InputField::text,
                  [](lk::InputField& f, const std::string& t) { f.setText(t); })
        .method("SetTextWithoutNotify",
                [](lk::InputField& f, const std::string& t) { f.setTextWithoutNotify(t); })
        .field("readOnly", &lk::InputField::readOnly)
        .property("characterLimit", &lk::InputField::characterLimit,
                  &lk::InputField::setCharacterLimit)
        .getter("isFocused", &lk::InputField::isFocused)
        .method("ActivateInputField", &lk::InputField::activateInputField)
        .method("DeactivateInputField", &lk::InputField::deactivateInputField)
        .getter("onValueChanged",
                [](lk::InputField& f) {
                    // The listeners' argument is a reference to a string, so the event type must
                    // carry `const std::string&` exactly for the reference to bind.
                    return scriptEvent(
                        f, +[](lk::InputField& x) -> lk::UIEvent<const std::string&>& {
                            return x.onValueChanged;
                        });
                })
        .getter("onEndEdit", [](lk::InputField& f) {
            // Same widget as for onValueChanged; only the accessor function tells the two events
            // apart.
            return scriptEvent(
                f,
                +[](lk::InputField& x) -> lk::UIEvent<const std::string&>& { return x.onEndEdit; });
        });

    // `value` and `normalizedValue` are written through separate setters, as are the two limits,
    // so a script changes one limit at a time.
    lua::ClassBinder<lk::Slider>(L, "lk.Slider")
        .base<lk::Selectable>()
        .property("value", &lk::Slider::value, &lk::Slider::setValue)
        .method("SetValueWithoutNotify", &lk::Slider::setValueWithoutNotify)
        .property("minValue", &lk::Slider::minValue, &lk::Slider::setMinValue)
        .property("maxValue", &lk::Slider::maxValue, &lk::Slider::setMaxValue)
        .property("wholeNumbers", &lk::Slider::wholeNumbers, &lk::Slider::setWholeNumbers)
        .property("normalizedValue", &lk::Slider::normalizedValue, &lk::Slider::setNormalizedValue)
        .getter("onValueChanged", [](lk::Slider& s) {
            return scriptEvent(
                s, +[](lk::Slider& x) -> lk::UIEvent<float>& { return x.onValueChanged; });
        });

    // `options` can only be read; a script changes the entries with AddOptions and ClearOptions.
    lua::ClassBinder<lk::Dropdown>(L, "lk.Dropdown")
        .base<lk::Selectable>()
        .property("value", &lk::Dropdown::value, &lk::Dropdown::setValue)
        .method("SetValueWithoutNotify", &lk::Dropdown::setValueWithoutNotify)
        .getter("options",
                [](const lk::Dropdown& d) {
                    // Builds a new list of the option texts in their order, so changing the result
                    // leaves the dropdown as it was. A dropdown without options gives an empty
                    // list.
                    std::vector<std::string> texts;
                    for (const auto& o : d.options()) {
                        texts.push_back(o.text);
                    }
                    return texts;
                })
        .method("AddOptions", &lk::Dropdown::addOptions)
        .method("ClearOptions", &lk::Dropdown::clearOptions)
        .method("RefreshShownValue", &lk::Dropdown::refreshShownValue)
        .getter("isExpanded", &lk::Dropdown::isExpanded)
        .method("Show", &lk::Dropdown::show)
        .method("Hide", &lk::Dropdown::hide)
        .getter("onValueChanged", [](lk::Dropdown& d) {
            // The event type follows the widget's value: int here, float for the slider and bool
            // for the toggle.
            return scriptEvent(
                d, +[](lk::Dropdown& x) -> lk::UIEvent<int>& { return x.onValueChanged; });
        });
}

} // namespace lumenkite
