#pragma once
// A running player with an application screen, and helpers that build canvases and elements.

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/PlayerFixture.h"

#include <string>

namespace lk::test {

class UiTest : public PlayerTest {
protected:
    explicit UiTest(app::ScreenSize screen = {800, 600})
        : app_("content/demo", app::Platform::Desktop,
               [](const char*) -> const char* { return nullptr; }) {
        app_.setScreenSize(screen);
        app::Application::setCurrent(&app_);
    }
    ~UiTest() override { app::Application::setCurrent(nullptr); }

    // A root overlay canvas covering the screen.
    Canvas* overlayCanvas(const std::string& name = "Canvas", int order = 0) {
        SceneObject* o = SceneObject::create(name, true);
        Canvas* c = o->addComponent<Canvas>();
        c->sortingOrder = order;
        c->fitToScreen();
        return c;
    }

    // A UI element under `parent`: centred anchors, `size`, placed at `position` from the
    // parent's centre.
    static SceneObject* element(SceneObject& parent, const std::string& name, Vec2 position,
                                Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        auto detached = std::make_unique<SceneObject>(name, true);
        SceneObject* o = parent.adoptChild(std::move(detached));
        UIRect& r = *o->uiRect();
        r.setPivot(pivot);
        r.setSizeDelta(size);
        r.setAnchoredPosition(position);
        return o;
    }

    static Image* imageAt(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        return element(parent, name, position, size)->addComponent<Image>();
    }

    app::Application app_;
};

} // namespace lk::test
