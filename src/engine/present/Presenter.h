#pragma once
// Presentation back-ends: where a frame goes once the player has run it.
//
//   headless/HeadlessPresenter   draws nothing, reads no device (servers, CI, tests)
//   sdl/WindowPresenter          an SDL2 window; its keyboard, text, mouse and touch events go
//                                into the player's input, the same queue scripted input uses
//   offscreen/OffscreenPresenter a software surface the size of the screen, saved as PNG
//
// A presenter is tied to a player's frame by a PresenterConnection: device events are read in
// the Input phase (so the frame sees them) and the frame is drawn at the end of the frame, after
// onGui has recorded the immediate-mode labels and destructions have happened. Escape closes
// the error overlay (ErrorOverlay.h) once the frame's input is set.

#include "engine/player/Player.h"

#include <string_view>

namespace lk {

class Presenter {
public:
    virtual ~Presenter() = default;

    // What the back-end is, for logs ("headless", "window (opengl)", "offscreen").
    virtual std::string_view name() const = 0;
    // Feeds this frame's device events into the player: input, quit, pause and resume.
    virtual void pollEvents(Player& player) = 0;
    // Whether pollEvents reads anything (a presenter without devices leaves the Input phase
    // alone).
    virtual bool readsDevices() const { return true; }
    // Draws the frame the player has just run.
    virtual void drawFrame() = 0;
};

// Installs a presenter's hooks in a player and removes them again when destroyed. Both must
// outlive the connection.
class PresenterConnection {
public:
    PresenterConnection(Player& player, Presenter& presenter);
    ~PresenterConnection();
    PresenterConnection(const PresenterConnection&) = delete;
    PresenterConnection& operator=(const PresenterConnection&) = delete;

private:
    Player& player_;
    Player::HookId input_ = 0; // none when the presenter reads no device
    Player::HookId overlay_;   // Escape closes the error overlay
    Player::HookId draw_;
};

} // namespace lk
