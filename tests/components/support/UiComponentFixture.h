#pragma once
// The component fixture with an application screen and an overlay canvas covering it, for the
// components that live in UI. On an overlay canvas world units are screen pixels, so the screen
// point of a canvas position p is p + screen centre.

#include "engine/app/Application.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "support/ComponentFixture.h"

#include <memory>
#include <string>

namespace lumenkite::test {

class UiComponentTest : public ComponentTest {
protected:
    explicit UiComponentTest(lk::app::ScreenSize screen = {800, 600})
        : app_("content/demo", lk::app::Platform::Desktop,
               [](const char*) -> const char* { return nullptr; }) {
        app_.setScreenSize(screen);
        lk::app::Application::setCurrent(&app_);
    }
    ~UiComponentTest() override { lk::app::Application::setCurrent(nullptr); }

    void setScreen(lk::app::ScreenSize screen) { app_.setScreenSize(screen); }

    lk::Canvas& canvas() {
        if (canvas_ == nullptr) {
            lk::SceneObject* o = lk::SceneObject::create("Canvas", true);
            canvas_ = o->addComponent<lk::Canvas>();
            canvas_->fitToScreen();
        }
        return *canvas_;
    }

    // A detached UI element, centred anchors, placed at `position` from its parent's centre once
    // adopted; `place` puts it under a parent (waking its components).
    static std::unique_ptr<lk::SceneObject> element(const std::string& name, lk::Vec2 position,
                                                    lk::Vec2 size, lk::Vec2 pivot = {0.5f, 0.5f}) {
        auto o = std::make_unique<lk::SceneObject>(name, true);
        lk::UIRect& r = *o->uiRect();
        r.setPivot(pivot);
        r.setSizeDelta(size);
        r.setAnchoredPosition(position);
        return o;
    }
    static lk::SceneObject* place(std::unique_ptr<lk::SceneObject> o, lk::SceneObject& parent) {
        return lk::SceneObject::placeDetached(std::move(o), &parent);
    }
    lk::SceneObject* uiChild(const std::string& name, lk::Vec2 position, lk::Vec2 size,
                             lk::Vec2 pivot = {0.5f, 0.5f}) {
        return place(element(name, position, size, pivot), *canvas().sceneObject());
    }

    lk::app::Application app_;

private:
    lk::Canvas* canvas_ = nullptr;
};

} // namespace lumenkite::test
