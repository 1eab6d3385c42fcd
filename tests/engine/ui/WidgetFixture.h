#pragma once
// A screen with an event system and an overlay canvas, and scripted pointer and keyboard input.

#include "UiFixture.h"
#include "engine/ui/events/EventSystem.h"

#include <string>

namespace lk::test {

class WidgetTest : public UiTest {
protected:
    WidgetTest() {
        system = SceneObject::create("EventSystem")->addComponent<EventSystem>();
        canvas = overlayCanvas();
    }

    // A widget of type W on an image `size` wide at `position` from the screen's centre (400,
    // 300).
    template <class W>
    W* widget(const std::string& name, Vec2 position, Vec2 size = {100, 40}) {
        Image* img = imageAt(*canvas->sceneObject(), name, position, size);
        return img->sceneObject()->addComponent<W>();
    }

    void clickAt(Vec2 p) {
        player.input().queueMouseMove(p);
        player.input().queueMouseButton(MouseButton::Left, true);
        frames(1);
        player.input().queueMouseButton(MouseButton::Left, false);
        frames(1);
    }
    void typeText(const std::string& utf8) {
        player.input().queueText(utf8);
        frames(1);
    }
    void key(Key k) {
        player.input().queueKeyDown(k);
        frames(1);
        player.input().queueKeyUp(k);
        frames(1);
    }

    EventSystem* system;
    Canvas* canvas;
};

} // namespace lk::test
