#pragma once
// Web request tests: a player (simulated or real clock) and a test server on 127.0.0.1.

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

// A folder of its own for download targets, removed afterwards.
class TempFolder {
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("lk-web-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    // Every entry, so a test can see that no temporary file was left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            out.push_back(e.path().filename().string());
        }
        return out;
    }

private:
    std::filesystem::path path_;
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
