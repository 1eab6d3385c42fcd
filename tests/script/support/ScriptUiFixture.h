#pragma once
// The script host on an 800 x 600 application screen with an event system and an overlay
// canvas, and scripted mouse clicks, for tests of the UI script API.

#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/scene/UIRect.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventSystem.h"
#include "support/ScriptFixture.h"

#include <string>

namespace lumenkite::test {

class ScriptUiTest : public ScriptTest {
protected:
    ScriptUiTest()
        : app_("content/demo", lk::app::Platform::Desktop,
               [](const char*) -> const char* { return nullptr; }) {
        lk::registerEngineClasses(); // components by class name
        registerSystemClasses();
        app_.setScreenSize({800, 600});
        lk::app::Application::setCurrent(&app_);
        lk::SceneObject::create("EventSystem")->addComponent<lk::EventSystem>();
        lk::SceneObject* root = lk::SceneObject::create("Canvas", true);
        canvas = root->addComponent<lk::Canvas>();
        canvas->fitToScreen();
    }
    ~ScriptUiTest() override { lk::app::Application::setCurrent(nullptr); }

    // A raycast-target image named `name`, 100 x 40, centred `position` from the screen's
    // centre (400, 300), under `parent` (the canvas when null).
    lk::SceneObject* element(const std::string& name, lk::Vec2 position = {},
                             lk::SceneObject* parent = nullptr) {
        lk::SceneObject& under = parent ? *parent : *canvas->sceneObject();
        lk::SceneObject* o = under.adoptChild(std::make_unique<lk::SceneObject>(name, true));
        o->uiRect()->setSizeDelta({100, 40});
        o->uiRect()->setAnchoredPosition(position);
        o->addComponent<lk::Image>();
        return o;
    }

    void clickAt(lk::Vec2 p) {
        player.input().queueMouseMove(p);
        player.input().queueMouseButton(lk::MouseButton::Left, true);
        player.step();
        player.input().queueMouseButton(lk::MouseButton::Left, false);
        player.step();
    }

    lk::app::Application app_;
    lk::Canvas* canvas = nullptr;
};

} // namespace lumenkite::test
