#pragma once
// A player on the simulated clock, with the log captured, for tests that run frames.

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lk::test {

class PlayerTest : public ::testing::Test {
protected:
    explicit PlayerTest(double step = 0.5) : player(std::make_unique<SimulatedClock>(step)) {}

    void frames(int n) { player.run(n); }

    log::Capture logs;
    // Declared before the player so that recorders can still write while it shuts down.
    std::vector<std::string> journal;
    Player player;
};

// Records every hook it receives as "<name>.<hook>" into a shared journal.
class Recorder : public Behaviour {
    LK_CLASS(Recorder, Behaviour)
public:
    static inline std::vector<std::string>* nextJournal = nullptr;
    static inline std::string nextTag;

    std::vector<std::string>* journal = nextJournal;
    std::string tag = std::exchange(nextTag, {});
    std::function<void(Recorder&)> onUpdate; // extra work in update, for mid-frame changes

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back((tag.empty() ? sceneObject()->name() : tag) + "." + hook);
        }
    }
};

// Adds a recorder writing to `journal` (set before its first hook runs).
inline Recorder* addRecorder(SceneObject& o, std::vector<std::string>& journal,
                             std::string tag = {}) {
    Recorder::nextJournal = &journal;
    Recorder::nextTag = std::move(tag);
    return o.addComponent<Recorder>();
}

} // namespace lk::test
