// Window events as the frame sees them: through the input queue, the player's quit and pause,
// and the application's screen size. Events are made by hand, as SDL would deliver them.

#include "engine/present/sdl/SdlEvents.h"
#include "ui/UiFixture.h"

#include <SDL_touch.h>
#include <cstring>

namespace lk::test {
namespace {

// A 400x300 window.
class SdlEventsTest : public UiTest {
protected:
    // The base fixture gets the same 400x300 that window starts with below, so the application's
    // screen and the positions the tests expect agree.
    SdlEventsTest() : UiTest({400, 300}) {}

    // Applies the events, then starts a frame's input so their effect can be read.
    void feed(std::initializer_list<SDL_Event> events) {
        // Events go in by list order, all before the frame begins, so one call stands for one
        // frame with several events in it.
        for (const SDL_Event& e : events) {
            applySdlEvent(e, player, window);
        }
        // Without this the getters would still answer for the frame before. It also ends the
        // earlier frame's presses: a key fed as down in one call is only held, no longer newly
        // pressed, after the next.
        player.input().beginFrame();
    }

    // Handed to applySdlEvent with each event. The expected positions are worked out from this
    // size, for example y 20 from the top becomes 300 - 20 = 280.
    app::ScreenSize window{400, 300};
};

// SDL sets repeat to non-zero on the key-downs it sends while a key stays held; 0 is a fresh
// press.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

// x and y are in pixels from the window's top left. The which field tells the mice apart, and
// SDL_TOUCH_MOUSEID there marks a mouse event SDL made out of a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, Sint32 x, Sint32 y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from its top left, so x 0.5 is pixel 200
// of 400.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// For a size change a and b are the new width and height; the focus events leave them 0.
SDL_Event windowEvent(Uint8 what, Sint32 a = 0, Sint32 b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// Each key is released before the next case starts. That matters for Return, which two key codes
// lead to: were it still held, the keypad's press would not count as new.
TEST_F(SdlEventsTest, KeysReachTheInputByName) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    // Letters and digits are tried at both ends of their ranges.
    const Case cases[] = {{SDLK_a, Key::A},
                          {SDLK_z, Key::Z},
                          {SDLK_0, Key::Alpha0},
                          {SDLK_9, Key::Alpha9},
                          {SDLK_F12, Key::F12},
                          {SDLK_RETURN, Key::Return},
                          {SDLK_KP_ENTER, Key::Return},
                          {SDLK_LEFT, Key::LeftArrow},
                          {SDLK_RSHIFT, Key::RightShift},
                          {SDLK_ESCAPE, Key::Escape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.key));
        feed({key(SDL_KEYDOWN, c.code)});
        EXPECT_TRUE(player.input().getKeyDown(c.key));
        EXPECT_TRUE(player.input().getKey(c.key));
        feed({key(SDL_KEYUP, c.code)});
        EXPECT_TRUE(player.input().getKeyUp(c.key));
        EXPECT_FALSE(player.input().getKey(c.key));
    }
}

TEST_F(SdlEventsTest, RepeatedKeyDownsAndUnnamedKeysChangeNothing) {
    feed({key(SDL_KEYDOWN, SDLK_a)});
    // Fed as a frame of its own, so the first press is over and a getKeyDown could only come from
    // the repeat.
    feed({key(SDL_KEYDOWN, SDLK_a, 1)});
    EXPECT_FALSE(player.input().getKeyDown(Key::A)) << "a repeat is no new press";
    EXPECT_TRUE(player.input().getKey(Key::A));
    // Caps Lock has no name in Key. A is still held here, which shows that anyKeyDown counts new
    // presses and not held keys.
    feed({key(SDL_KEYDOWN, SDLK_CAPSLOCK)});
    EXPECT_FALSE(player.input().anyKeyDown());
}

TEST_F(SdlEventsTest, TypedTextIsCollected) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "关卡");
    SDL_Event more{};
    more.type = SDL_TEXTINPUT;
    std::strcpy(more.text.text, "1");
    // Both events fall in one frame and their texts are joined in the order they came.
    feed({e, more});
    EXPECT_EQ(player.input().inputString(), "关卡1");
}

TEST_F(SdlEventsTest, MousePositionsCountUpFromTheBottomOfTheWindow) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 20;
    feed({move});
    EXPECT_EQ(player.input().mousePosition(), (Vec2{10, 280}));
    // No motion event leads up to this press, so the new position has to come from the button
    // event itself: 300 - 100 = 200.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 100)});
    EXPECT_TRUE(player.input().getMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(player.input().mousePosition(), (Vec2{50, 200})) << "a press happens where it is";
    feed({mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 50, 100)});
    EXPECT_TRUE(player.input().getMouseButtonUp(MouseButton::Right));
}

TEST_F(SdlEventsTest, TouchesAreFedAndTheMouseSdlMakesOfThemIsNot) {
    // The finger is at 0.5 * 400 = 200 across and 0.25 * 300 = 75 down, which is 300 - 75 = 225
    // from the bottom. The mouse press is at the same spot, as SDL would send it along with the
    // touch.
    feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
          mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 75, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(player.input().touchCount(), 1u);
    EXPECT_EQ(player.input().touches()[0].fingerId, 7);
    EXPECT_EQ(player.input().touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(player.input().touches()[0].position, (Vec2{200, 225}));
    EXPECT_FALSE(player.input().getMouseButtonDown(MouseButton::Left));
    feed({finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f)});
    EXPECT_EQ(player.input().touches()[0].phase, TouchPhase::Moved);
    // The finger moved (0.75 - 0.5) * 400 = 100 pixels to the right and kept its height.
    EXPECT_EQ(player.input().touches()[0].deltaPosition, (Vec2{100, 0}));
    feed({finger(SDL_FINGERUP, 7, 0.75f, 0.25f)});
    // A lifted finger is still listed in the frame that ends it, so its last phase can be read.
    EXPECT_EQ(player.input().touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlEventsTest, WindowEventsReachThePlayerAndTheScreenSize) {
    feed({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480)});
    EXPECT_EQ(app_.screenSize(), (app::ScreenSize{640, 480}));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.y = 80;
    // With the old height this would give 300 - 80 = 220; the new one gives 480 - 80 = 400.
    feed({move});
    EXPECT_EQ(player.input().mousePosition().y, 400) << "positions follow the new height";

    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(player.paused());
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(player.paused());

    // Losing and regaining the focus only pauses and resumes; it must not count as a wish to quit.
    EXPECT_FALSE(player.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed({quit});
    EXPECT_TRUE(player.quitRequested());
}

} // namespace
} // namespace lk::test
