#pragma once
// The presenter of runs without a display: it reads no device and draws nothing, so a headless
// frame costs only the frame itself. Input comes from scripted input alone.

#include "engine/present/Presenter.h"

#include <cstdint>

namespace lk {

class HeadlessPresenter : public Presenter {
public:
    std::string_view name() const override { return "headless"; }
    void pollEvents(Player&) override {}
    bool readsDevices() const override { return false; }
    void drawFrame() override { ++frames_; }

    // Frames handed to this presenter (none of them drawn).
    std::uint64_t frames() const { return frames_; }

private:
    std::uint64_t frames_ = 0;
};

} // namespace lk
