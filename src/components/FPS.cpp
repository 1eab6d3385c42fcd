/*
 * Counts frames in update() and turns them into a rate once per interval, which onGui() draws
 * until the next measurement.
 */
#include "components/FPS.h"

#include "engine/player/Player.h"
#include "engine/ui/Gui.h"

#include <fmt/format.h>

namespace lumenkite {

void FPS::start() {
    setEnabled(showFps);
    lastInterval = lk::Player::get().time().realtimeSinceStartup();
    frames = 0;
}

void FPS::update() {
    ++frames;
    double now = lk::Player::get().time().realtimeSinceStartup();
    // With an interval of 1 s, 61 frames in 1.02 s give 59.80. Dividing by the real elapsed time
    // accounts for the overshoot.
    if (lastInterval + updateInterval < now) {
        fps = static_cast<float>(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
}

void FPS::onGui() {
    lk::gui::LabelStyle& style = lk::gui::labelStyle();
    style.textColor = {1, 0, 0, 1};
    style.fontSize = 50;
    lk::gui::label(fmt::format(" {:.2f}", fps));
}

} // namespace lumenkite
