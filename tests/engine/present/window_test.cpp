// The SDL window under a real X server (Xvfb): it opens, draws frames, and a close ends the frame
// loop. Skipped when no display can be had.

#include "XvfbDisplay.h"
#include "engine/present/sdl/WindowPresenter.h"
#include "ui/UiFixture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

// SDL opens a session-bus connection when its video subsystem starts, even when no display can be
// had, and libdbus keeps what it allocated for that for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace lk::test {
namespace {

// SDL's X11 driver keeps per-process allocations in libraries it unloads when its video
// subsystem stops (and in its session-bus connection), which LeakSanitizer then reports from
// code it can no longer name. So the window scenario runs in a child process that ends with
// _Exit, past the leak check; the drawing code itself is leak-checked by the off-screen tests.
class WindowTest : public UiTest {
protected:
    WindowTest() : UiTest({800, 600}) {}

    // Opens a 320x240 window with a green square in its middle, draws three frames, reads the
    // middle pixel back, then closes the window through SDL's event queue.
    std::string openDrawAndClose() {
        std::ostringstream failures;
        WindowOptions options;
        options.title = "window test";
        options.size = {320, 240};
        auto opened = WindowPresenter::open(options);
        if (!opened) {
            return "the window did not open: " + opened.error();
        }
        WindowPresenter& window = **opened;
        if (!(app_.screenSize() == app::ScreenSize{320, 240})) {
            failures << "the screen size is not the window's\n";
        }
        Canvas* canvas = overlayCanvas();
        imageAt(*canvas->sceneObject(), "green", {0, 0}, {40, 40})->setColor({0, 1, 0, 1});
        PresenterConnection connection(player, window);
        frames(3);

        // What the window shows: draw once more and read it back before presenting.
        window.drawer().draw(window.size());
        Uint8 centre[4] = {};
        SDL_Rect at{160, 120, 1, 1};
        if (SDL_RenderReadPixels(window.renderer(), &at, SDL_PIXELFORMAT_RGBA32, centre, 4) != 0) {
            failures << "no read-back: " << SDL_GetError() << "\n";
        } else if (centre[0] != 0 || centre[1] != 255 || centre[2] != 0) {
            failures << "the middle pixel is (" << int(centre[0]) << ", " << int(centre[1]) << ", "
                     << int(centre[2]) << "), not green\n";
        }

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        std::int64_t before = player.time().frameCount();
        player.run(100);
        if (!player.quitRequested() || player.time().frameCount() != before + 1) {
            failures << "closing did not end the run after the frame that saw it ("
                     << player.time().frameCount() - before << " frames ran)\n";
        }
        return failures.str();
    }
};

TEST_F(WindowTest, OpensDrawsFramesAndClosesCleanly) {
    XvfbDisplay display;
    if (!display.ready()) {
        GTEST_SKIP() << "no display for a window: " << display.reason();
    }
    EXPECT_EXIT(
        {
            std::string failure = openDrawAndClose();
            std::fputs(failure.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, WithoutADisplayOpeningFailsWithTheReason) {
    // An X display that does not exist: SDL's X11 driver cannot connect.
    const char* oldDisplay = std::getenv("DISPLAY");
    std::string saved = oldDisplay != nullptr ? oldDisplay : "";
    setenv("DISPLAY", ":65000", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto opened = WindowPresenter::open(WindowOptions{});
    unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("no display available"), std::string::npos) << opened.error();
}

} // namespace
} // namespace lk::test
