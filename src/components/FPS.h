#pragma once
// A frame-rate counter drawn with the immediate-mode GUI: the frames of each measuring interval
// (real time) over its length, as a red label with two decimals.
//
// `showFps` is shared by all counters: when it is false as a counter starts, the counter
// disables itself and draws nothing.

#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace lumenkite {

class FPS : public lk::Behaviour {
    LK_CLASS(FPS, lk::Behaviour)
public:
    static inline bool showFps = true;

    float updateInterval = 1.0f; // seconds of real time per measurement
    double lastInterval = 0;     // real time of the last measurement
    std::int32_t frames = 0;     // frames since then
    float fps = 0;               // the last measured rate

    void start() override;
    void update() override;
    void onGui() override;

    static void describe(lk::TypeBuilder<FPS>& t) {
        t.field("updateInterval", &FPS::updateInterval);
    }
};

} // namespace lumenkite
