#pragma once
// Web request tests: a player (simulated or real clock) and a test server on 127.0.0.1.

#include "common/TempFolder.h"
#include "engine/player/Player.h"
#include "engine/web/WebRequest.h"
#include "support/PlayerFixture.h"
#include "support/TestHttpServer.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lk::test {

// On the simulated clock every request completes on the frame after send(), its transfer
// waited for: the tests need no time limits of their own beyond the requests' timeouts.
class WebTest : public PlayerTest {
protected:
    // Sends and runs the one frame in which the request completes.
    void complete(const std::shared_ptr<WebRequest>& request) {
        request->send(player);
        ASSERT_FALSE(request->isDone()) << "a request never completes inside send()";
        frames(1);
        ASSERT_TRUE(request->isDone()) << logs.dump();
    }

    TestHttpServer server;
};

// Runs real-clock frames until `done` or `maxFrames` frames (5 ms apart) have run.
template <class Done>
void runFramesUntil(Player& player, Done done, int maxFrames = 4000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        player.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace lk::test
