#pragma once
// A 200x120 screen drawn off-screen after every frame, with an orthographic main camera that
// shows 10 pixels per world unit (world origin at the screen centre), and pixel helpers.

#include "engine/present/offscreen/OffscreenPresenter.h"
#include "engine/render/Camera.h"
#include "ui/UiFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace lk::test {

inline constexpr Color32 kBackground{51, 51, 51, 255};

class OffscreenTest : public UiTest {
protected:
    OffscreenTest() : UiTest({200, 120}) {
        SceneObject* o = SceneObject::create("Main Camera");
        o->transform().setPosition({0, 0, -10});
        camera = o->addComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->isMain = true;
        camera->backgroundColor = {0.2f, 0.2f, 0.2f, 0};
    }
    ~OffscreenTest() override {
        connection.reset();
        target.reset();
    }

    // Opens the target; every frame run from now on is drawn into it.
    void open(FontFiles fonts = FontFiles::system()) {
        auto created = OffscreenPresenter::create({200, 120}, std::move(fonts));
        ASSERT_TRUE(created) << created.error();
        target = std::move(*created);
        connection.emplace(player, *target);
    }

    Color32 at(int x, int y) const { return target->pixel(x, y); }

    // Pixels in [x0, x1) x [y0, y1) that differ from the background.
    int inked(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += at(x, y) == kBackground ? 0 : 1;
            }
        }
        return n;
    }

    Camera* camera = nullptr;
    std::unique_ptr<OffscreenPresenter> target;
    std::optional<PresenterConnection> connection;
};

// Whether two colours agree within `tolerance` per channel.
inline ::testing::AssertionResult near(Color32 actual, Color32 expected, int tolerance = 2) {
    auto off = [&](std::uint8_t a, std::uint8_t b) {
        return std::abs(int(a) - int(b)) > tolerance;
    };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g)
               << ", " << int(expected.b) << ", " << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

// A picture of one colour.
inline std::shared_ptr<const Picture> solidPicture(int w, int h, Color32 c) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    for (int i = 0; i < w * h; ++i) {
        p->rgba.insert(p->rgba.end(), {c.r, c.g, c.b, c.a});
    }
    return p;
}

} // namespace lk::test
