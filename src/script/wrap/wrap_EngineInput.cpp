// Keyboard, mouse and touch input for scripts: lk.Input (keys by name: "A", "Alpha1", "Space",
// "Return", "F8" …; mouse buttons 0 left, 1 right, 2 middle), lk.Touch and lk.TouchPhase.

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/player/Player.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptValues.h"

#include <stdexcept>

namespace lumenkite {

namespace {

// Gives scripts polled access to the player's input state. The lk.Input lambdas call input(),
// which goes through Player::get() each time, so no binding holds a reference between calls. Key
// names and button numbers from Lua pass through keyOf and buttonOf first, and a bad one throws
// std::invalid_argument before the input state is asked.
lk::Input& input() {
    return lk::Player::get().input();
}

// Unknown names and the None and Count enumerators are refused alike, so a caller gets either a
// usable key or an exception.
lk::Key keyOf(const std::string& name) {
    std::optional<lk::Key> key = lk::parseKey(name);
    // The empty optional has to be tested first, because the two comparisons after it dereference
    // the value.
    if (!key || *key == lk::Key::None || *key == lk::Key::Count) {
        throw std::invalid_argument("'" + name + "' is not a key name");
    }
    return *key;
}

// The range check comes before the cast, so -1 or 3 throws instead of becoming an enumerator value
// that the engine does not expect.
lk::MouseButton buttonOf(int button) {
    if (button < 0 || button > 2) {
        throw std::invalid_argument("mouse button " + std::to_string(button) + " is not 0, 1 or 2");
    }
    // Relies on the MouseButton enumerators having the values 0 to 2 in the order scripts use.
    return static_cast<lk::MouseButton>(button);
}

} // namespace

void bindEngineInput(lua_State* L) {
    lua::TableBinder(L, "lk.Input")
        .function("GetKey", [](const std::string& k) { return input().getKey(keyOf(k)); })
        .function("GetKeyDown", [](const std::string& k) { return input().getKeyDown(keyOf(k)); })
        .function("GetKeyUp", [](const std::string& k) { return input().getKeyUp(keyOf(k)); })
        .getter("anyKeyDown", [] { return input().anyKeyDown(); })
        .getter("inputString", [] { return input().inputString(); })
        .function("GetMouseButton", [](int b) { return input().getMouseButton(buttonOf(b)); })
        .function("GetMouseButtonDown",
                  [](int b) { return input().getMouseButtonDown(buttonOf(b)); })
        .function("GetMouseButtonUp", [](int b) { return input().getMouseButtonUp(buttonOf(b)); })
        .getter("mousePosition", [] { return input().mousePosition(); })
        .getter("mouseDelta", [] { return input().mouseDelta(); })
        .getter("touchCount", [] { return input().touchCount(); })
        // Touches are numbered from 0, as in the engine.
        .function("GetTouch", [](std::size_t index) {
            const auto& touches = input().touches();
            // With two touches, indexes 0 and 1 pass and 2 throws "touch 2 of 2"; with no touches
            // even index 0 throws.
            if (index >= touches.size()) {
                throw std::invalid_argument("touch " + std::to_string(index) + " of " +
                                            std::to_string(touches.size()));
            }
            // The lambda's deduced return type is a value, so the script gets a copy of the touch,
            // not a reference into the engine's list.
            return touches[index];
        });

    lua::TableBinder(L, "lk.TouchPhase")
        .constant("Began", lk::TouchPhase::Began)
        .constant("Moved", lk::TouchPhase::Moved)
        .constant("Stationary", lk::TouchPhase::Stationary)
        .constant("Ended", lk::TouchPhase::Ended)
        .constant("Canceled", lk::TouchPhase::Canceled);

    // Bound through getters alone, since a touch in a script's hands is a snapshot and writing to
    // it would not reach the engine.
    lua::ClassBinder<lk::Touch>(L, "lk.Touch")
        .getter("fingerId", [](const lk::Touch& t) { return t.fingerId; })
        .getter("position", [](const lk::Touch& t) { return t.position; })
        .getter("deltaPosition", [](const lk::Touch& t) { return t.deltaPosition; })
        .getter("phase", [](const lk::Touch& t) { return t.phase; });
}

} // namespace lumenkite
