// The error overlay is drawn by the presentation layer over the frame, so the off-screen target
// shows it like the window does; Escape closes it and the frame behind goes on.

#include "OffscreenFixture.h"
#include "engine/present/ErrorOverlay.h"

namespace lk::test {
namespace {

class ErrorOverlayTest : public OffscreenTest {
protected:
    ~ErrorOverlayTest() override { ErrorOverlay::get().dismiss(); }

    static Color32 panelOver(Color32 under) {
        auto mix = [](std::uint8_t top, std::uint8_t bottom) {
            int a = kErrorOverlayColor.a;
            return static_cast<std::uint8_t>((top * a + bottom * (255 - a) + 127) / 255);
        };
        return {mix(kErrorOverlayColor.r, under.r), mix(kErrorOverlayColor.g, under.g),
                mix(kErrorOverlayColor.b, under.b), 255};
    }
};

TEST_F(ErrorOverlayTest, CoversTheFrameWithTheErrorUntilEscape) {
    open();
    Canvas* canvas = overlayCanvas();
    Image* green = imageAt(*canvas->sceneObject(), "green", {0, 0}, {20, 20});
    green->setColor({0, 1, 0, 1});
    frames(1);
    ASSERT_TRUE(near(at(100, 60), {0, 255, 0, 255}));
    ASSERT_TRUE(near(at(190, 60), kBackground));

    ErrorOverlay::get().show({"Script error", "attempt to call a nil value (global 'Boom')",
                              "Assets/LuaScripts/MainLogic.lua:7",
                              "Assets/LuaScripts/MainLogic.lua:7: in function 'Update'"});
    frames(1);
    // The panel over the background and over the image, far from any text.
    EXPECT_TRUE(near(at(190, 60), panelOver(kBackground), 3));
    EXPECT_TRUE(near(at(100, 60), panelOver({0, 255, 0, 255}), 3));
    // The title, message, place and traceback in the upper part.
    EXPECT_GT(inked(0, 0, 200, 40), 100);
    int textInk = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            Color32 c = at(x, y);
            textInk += (c.r > 150 && c.g > 90) ? 1 : 0; // bright text on the dark panel
        }
    }
    EXPECT_GT(textInk, 50);

    // The same error again (every frame) keeps it open; Escape closes it.
    ErrorOverlay::get().show(ErrorOverlay::get().report());
    player.input().queueKeyDown(Key::Escape);
    frames(1);
    EXPECT_FALSE(ErrorOverlay::get().visible());
    EXPECT_TRUE(near(at(100, 60), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(190, 60), kBackground));

    // Closed by the user, the repeating error stays closed; a new one opens it again.
    ErrorOverlay::get().show(ErrorOverlay::get().report());
    EXPECT_FALSE(ErrorOverlay::get().visible());
    ErrorOverlay::get().show({"Script error", "another failure", "", ""});
    frames(1);
    EXPECT_TRUE(near(at(190, 60), panelOver(kBackground), 3));
}

} // namespace
} // namespace lk::test
