/*
 * Plays a short written session into the fixture's player and samples its Input once per frame, so
 * that the frame on which an event shows up can be checked. Text goes through parseReplay, the
 * resulting events move into a ReplayPlayer, and running frames on the player then delivers them.
 * The parse test needs no player: it hands parseReplay malformed texts and looks for the expected
 * words in the error.
 */
#include "engine/input/Replay.h"
#include "support/PlayerFixture.h"

using namespace lk;

namespace {

class ReplayTest : public lk::test::PlayerTest {};

TEST_F(ReplayTest, EventsReachTheInputOnTheirFrames) {
    auto events = parseReplay(R"(# a small session
2 key down F8
2 key up F8
3 click 540 960
4 touch began 0 100 200
5 touch moved 0 120 200
6 text "héllo \"you\""
7 quit
)",
                              "session.replay");
    ASSERT_TRUE(events) << events.error();
    // Must exist before frames() runs, since it feeds the player, and must outlive the run because
    // finished() is asked at the end.
    ReplayPlayer replay(player, std::move(*events));

    struct Seen {
        bool f8Up = false, clickDown = false, clickUp = false;
        Vec2 mouse;
        // The session never sends Canceled, so a frame without a touch cannot pass for Began or
        // Moved.
        TouchPhase touch = TouchPhase::Canceled;
        std::string text;
    };
    std::vector<Seen> seen;
    // Runs once per frame after input is taken in. Replay frames count from 1, so seen[i] holds
    // frame i + 1: the click on frame 3 is read from seen[2].
    player.addHook(FramePhase::AfterInput, [&] {
        const Input& in = player.input();
        Seen s;
        s.f8Up = in.getKeyUp(Key::F8);
        s.clickDown = in.getMouseButtonDown(MouseButton::Left);
        s.clickUp = in.getMouseButtonUp(MouseButton::Left);
        s.mouse = in.mousePosition();
        if (in.touchCount() > 0) {
            s.touch = in.touches()[0].phase;
        }
        s.text = in.inputString();
        seen.push_back(s);
    });
    frames(10);
    ASSERT_EQ(seen.size(), 7u) << "the quit event stops the run after frame 7";
    // The key goes down and up within frame 2, and the release must still be visible on that
    // frame.
    EXPECT_TRUE(seen[1].f8Up);
    EXPECT_TRUE(seen[2].clickDown);
    EXPECT_EQ(seen[2].mouse, (Vec2{540, 960}));
    EXPECT_TRUE(seen[3].clickUp) << "a click releases on the next frame";
    EXPECT_EQ(seen[3].touch, TouchPhase::Began);
    EXPECT_EQ(seen[4].touch, TouchPhase::Moved);
    EXPECT_EQ(seen[5].text, "héllo \"you\"");
    EXPECT_TRUE(replay.finished());
    EXPECT_TRUE(player.quitRequested());
}

TEST(ReplayParseTest, BadLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{"x key down F8", "r.replay:1: a line starts with its frame number"},
             Case{"0 key down F8", "frame number (1 or more)"},
             Case{"1 key down F13", "r.replay:1: unknown key 'F13'"},
             Case{"1 key press A", "expected 'key down NAME'"},
             Case{"\n\n3 mouse move 1", "r.replay:3: expected x and y"},
             Case{"1 mouse down thumb", "unknown mouse button 'thumb'"},
             Case{"1 click a b", "x and y must be numbers"},
             // Read as positions before, like any finite number.
             Case{"1 click nan 1", "x and y must be numbers, not 'nan' '1'"},
             Case{"1 mouse move 1 inf", "x and y must be numbers"},
             Case{"1 touch began 0 -infinity 2", "x and y must be numbers"},
             Case{"1 click 1e39 0", "x and y must be numbers"},
             Case{"1 touch began 99 1 1", "a finger is a number from 0 to 63"},
             Case{"1 touch hover 0 1 1", "unknown touch phase 'hover'"},
             Case{"1 text \"open", "a quoted text is not closed"},
             Case{"5 quit\n4 quit", "r.replay:2: frame 4 comes after frame 5"},
             Case{"1 jump", "unknown event 'jump'"},
             Case{"1", "needs an event"},
         }) {
        auto parsed = parseReplay(c.text, "r.replay");
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_NE(parsed.error().find(c.message), std::string::npos)
            << c.text << " → " << parsed.error();
    }
    // Comments and blank lines alone are a valid replay with no events, not an error.
    auto empty = parseReplay("# nothing\n\n", "r.replay");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

} // namespace
