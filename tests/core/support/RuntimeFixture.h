#pragma once
// A player on the simulated clock with the log captured, and scripted modules that write what the
// runtime calls on them into a shared journal, for tests of GameContext.

#include "core/GameContext.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumenkite::test {

// One journal line per call: "<frame>:<module>.<operation>".
using Journal = std::vector<std::string>;

// A module whose behaviour a test sets: how many times IsInited answers false after Init, which
// operation throws in which frame, and extra work to do inside a call.
class ScriptedModule : public IModule {
public:
    ScriptedModule(std::string moduleName, Journal& journal)
        : name(std::move(moduleName)), journal_(journal) {}

    std::string name;
    // IsInited answers false this many times after Init, then true. Before Init it is false.
    int notReadyPolls = 0;
    // "<operation>" throws std::runtime_error in frame `failFrame` (every frame when 0).
    std::string failIn;
    std::int64_t failFrame = 0;
    // Runs inside every call of "<operation>" (after journaling, before a failure).
    std::string actIn;
    std::function<void()> action;
    // The per-frame calls the module says it has work in (IModule::FrameCalls).
    unsigned calls = kAllModuleCalls;

    void Init() override { call("Init"); }
    void Dispose() override { call("Dispose"); }
    bool IsInited() const override {
        if (!initCalled_) {
            return false;
        }
        return polls_++ >= notReadyPolls;
    }
    void Update() override { call("Update"); }
    void LateUpdate() override { call("LateUpdate"); }
    void FixedUpdate() override { call("FixedUpdate"); }
    void OnApplicationPause(bool pause) override { call(pause ? "Pause" : "Resume"); }
    unsigned FrameCalls() const override { return calls; }

private:
    void call(const std::string& operation) {
        std::int64_t frame = lk::Player::current() ? lk::Player::current()->time().frameCount() : 0;
        journal_.push_back(fmt::format("{}:{}.{}", frame, name, operation));
        if (operation == "Init") {
            initCalled_ = true;
        }
        if (action && operation == actIn) {
            action();
        }
        if (operation == failIn && (failFrame == 0 || failFrame == frame)) {
            throw std::runtime_error(fmt::format("{} failed in {}", name, operation));
        }
    }

    Journal& journal_;
    bool initCalled_ = false;
    mutable int polls_ = 0;
};

class RuntimeTest : public ::testing::Test {
protected:
    // One physics step per frame, so FixedUpdate comes once per frame.
    RuntimeTest() : player(std::make_unique<lk::SimulatedClock>(0.02)) {}

    void frames(int n) { player.run(n); }
    std::int64_t frame() { return player.time().frameCount(); }

    // Adds a scripted module and registers it.
    ScriptedModule& module(const std::string& name) {
        auto& m = *modules.emplace_back(std::make_unique<ScriptedModule>(name, journal));
        context.Registe(&m);
        return m;
    }

    // The journal lines of one frame, "<frame>:" stripped.
    std::vector<std::string> callsIn(std::int64_t f) const {
        std::vector<std::string> out;
        std::string prefix = fmt::format("{}:", f);
        for (const auto& line : journal) {
            if (line.starts_with(prefix)) {
                out.push_back(line.substr(prefix.size()));
            }
        }
        return out;
    }

    lk::log::Capture logs;
    Journal journal;
    std::vector<std::unique_ptr<ScriptedModule>> modules;
    lk::Player player;
    // Made after the player, gone before it: the runtime's destructor tidies its bridge up.
    GameContext context;
};

} // namespace lumenkite::test
