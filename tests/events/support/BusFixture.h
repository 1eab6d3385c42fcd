#pragma once
// A fresh event bus per test, and a player on the simulated clock for tests that load scenes.

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "events/GameSceneMgr.h"
#include "events/MsgMgr.h"

#include <gtest/gtest.h>
#include <memory>

namespace lumenkite::test {

class BusTest : public ::testing::Test {
protected:
    BusTest() : bus(*MsgMgr::Instance()) {}
    ~BusTest() override {
        MsgMgr::ResetForTesting();
        GameSceneMgr::ResetForTesting();
    }

    lk::log::Capture logs;
    MsgMgr& bus;
};

class SceneBusTest : public BusTest {
protected:
    SceneBusTest() : player(std::make_unique<lk::SimulatedClock>(0.1)) {}

    void frames(int n) { player.run(n); }

    lk::Player player;
};

} // namespace lumenkite::test
