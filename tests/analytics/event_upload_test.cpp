/*
 * Drives uploads through the service against a local collector, with time advanced frame by frame
 * by a simulated clock. Tracked events wait in the queue until a frame sends a batch; a 2xx answer
 * removes that batch, and any other outcome keeps it and starts a growing wait. Tests therefore
 * open the service first, then track, then run enough frames for both the sending and the answer.
 * What arrived is read back from the requests the server recorded.
 */
#include "analytics/sdk/EventAnalyticsService.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "support/CollectorServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumenkite::sdk {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

TEST(RetryDelay, DoublesFromTheInitialDelayUpToTheMaximum) {
    // The wait is the initial delay times 2^(failures - 1), capped: 4 failures give 5 * 8 = 40,
    // and 7 would give 5 * 64 = 320, so 300. No failures count as one, and 1000 shows that a long
    // series of doublings still ends at the cap.
    const struct {
        int failures;
        double expected;
    } cases[] = {{0, 5}, {1, 5}, {2, 10}, {3, 20}, {4, 40}, {7, 300}, {1000, 300}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(retryDelay(c.failures, 5, 300), c.expected) << c.failures;
    }
    EXPECT_DOUBLE_EQ(retryDelay(1, 10, 4), 4) << "the maximum bounds the first wait too";
}

// Frames of 0.5 s on the simulated clock; a request answers on the frame after it was sent.
class UploadTest : public ::testing::Test {
protected:
    // Small numbers keep the tests short: waits after failures run 2, 4, 8, 8 s. The flush
    // interval of 1000 s is far beyond the few seconds most of these tests simulate, so it does
    // not trigger uploads in them.
    AnalyticsSettings settingsFor(const std::string& url) const {
        AnalyticsSettings s;
        s.collectorUrl = url;
        s.projectId = "demo-project";
        s.batchSize = 3;
        s.flushIntervalSeconds = 1000;
        s.retryInitialSeconds = 2;
        s.retryMaxSeconds = 8;
        return s;
    }
    // An empty url gives a service that never sends. Opening again on the same folder continues
    // with the events stored there.
    void open(const std::string& url) {
        service = EventAnalyticsService::create(settingsFor(url), where());
    }
    stdfs::path where() const { return stdfs::path(folder.str()) / "analytics"; }
    // Numbering starts at e0 on each call, so calling it twice in a test repeats names.
    void trackNumbered(int count) {
        for (int i = 0; i < count; ++i) {
            service->track("e" + std::to_string(i), {{"i", std::int64_t{i}}});
        }
    }
    // The event names of each batch the server received.
    std::vector<std::vector<std::string>> batches() const {
        std::vector<std::vector<std::string>> out;
        // Requests answered with an error are recorded as well, so a batch that was retried
        // appears here more than once.
        for (const test::ReceivedRequest& r : server.requests()) {
            const json body = json::parse(r.body);
            std::vector<std::string> batch;
            for (const json& e : body.at("events")) {
                batch.push_back(e.at("name").get<std::string>());
            }
            out.push_back(batch);
        }
        return out;
    }

    // Members are destroyed from the bottom up: the player goes first, then the service, and the
    // server and the folder they use go last.
    test::TempFolder folder;
    test::CollectorServer server;
    lk::log::Capture logs;
    std::shared_ptr<EventAnalyticsService> service; // outlives the player
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
};

TEST_F(UploadTest, TheQueueGoesOutInBatchesInOrderAndLeavesTheQueue) {
    open(server.url("/batch"));
    trackNumbered(7);
    // Twelve frames are 6 s, room for three rounds of sending and answering. Seven events make
    // batches of 3, 3 and 1, and the last goes out without waiting for the flush interval.
    player.run(12);
    using Batch = std::vector<std::string>;
    EXPECT_EQ(batches(),
              (std::vector<Batch>{Batch{"e0", "e1", "e2"}, Batch{"e3", "e4", "e5"}, Batch{"e6"}}));
    EXPECT_TRUE(service->queue().empty());
    // A second service without a collector reads the stored queue and cannot send anything itself.
    EXPECT_TRUE(EventAnalyticsService::create(settingsFor(""), where())->queue().empty())
        << "the stored queue is empty too";
}

TEST_F(UploadTest, TheBodyIsJsonWithTheProjectTheDeviceAndTheEvents) {
    open(server.url("/batch"));
    service->identify("player-1");
    service->track("level_win",
                   {{"level", std::int64_t{3}}, {"hard", true}, {"hero", std::string("fox")}});
    player.run(3);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/batch");
    EXPECT_NE(requests[0].headerLines.find("Content-Type: application/json"), std::string::npos)
        << requests[0].headerLines;
    const json body = json::parse(requests[0].body);
    EXPECT_EQ(body.at("project_id"), "demo-project");
    // The device id is given once for the whole batch, whereas the user id belongs to each event.
    EXPECT_EQ(body.at("device_id"), service->deviceId());
    EXPECT_TRUE(body.at("sent_at").is_number_integer());
    ASSERT_EQ(body.at("events").size(), 1u);
    const json& e = body.at("events")[0];
    EXPECT_EQ(e.at("name"), "level_win");
    EXPECT_EQ(e.at("kind"), "track");
    EXPECT_EQ(e.at("user_id"), "player-1");
    EXPECT_EQ(e.at("id").get<std::string>().size(), 32u);
    // Comparing parsed JSON ignores key order and spacing but still tells the number 3 from the
    // text "3".
    EXPECT_EQ(e.at("properties"), json::parse(R"({"level":3,"hard":true,"hero":"fox"})"));
}

TEST_F(UploadTest, AServerErrorKeepsTheBatchAndItIsSentAgainAfterTheBackOff) {
    open(server.url("/batch"));
    server.answer(503);
    trackNumbered(2);
    player.run(2); // frame 1 sends, frame 2 sees the 503
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(service->queue().size(), 2u);
    EXPECT_EQ(service->uploader().failuresInARow(), 1);
    player.run(3); // 1.5 s of the 2 s wait
    EXPECT_EQ(server.requestCount(), 1u) << "no retry during the back-off";
    server.answer(200);
    // Six frames, or 3 s, have now passed since the failure was seen: enough for the 2 s wait, the
    // second request and its answer.
    player.run(3);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(service->queue().empty());
    EXPECT_EQ(service->uploader().failuresInARow(), 0);
    using Batch = std::vector<std::string>;
    // The retry repeats the same batch in the same order. The server got it twice, which is the
    // price of not losing events.
    EXPECT_EQ(batches(), (std::vector<Batch>{Batch{"e0", "e1"}, Batch{"e0", "e1"}}));
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "status 503")) << logs.dump();
}

TEST_F(UploadTest, EveryAnswerOtherThan2xxKeepsTheEvents) {
    open(server.url("/batch"));
    trackNumbered(1);
    int frames = 0;
    int failures = 0;
    // Client errors and the redirect are treated like server errors: the event is neither dropped
    // nor sent elsewhere.
    for (int status : {500, 404, 400, 302, 429}) {
        server.answer(status);
        const std::size_t before = server.requestCount();
        // Long enough for the longest back-off (8 s) and the answer.
        while (server.requestCount() == before && frames < 200) {
            // Frames are run singly because the growing wait makes the number needed differ from
            // status to status. The frame limits are shared by the whole test and turn a stuck
            // upload into a failed check instead of an endless loop.
            player.run(1);
            ++frames;
        }
        // The answer is taken in the first frame after it arrived (later on a busy machine, or
        // in the frame that sent it when the collector answers at once): the last frame run is
        // the one that took it.
        ++failures;
        while (service->uploader().failuresInARow() < failures && frames < 400) {
            player.run(1);
            ++frames;
        }
        EXPECT_EQ(service->queue().size(), 1u) << status;
    }
    EXPECT_EQ(server.requestCount(), 5u);
    // The fifth failure would give 2 * 16 = 32 s and is capped at 8. Even one more frame would
    // leave 7.5 s, so the loop above must stop exactly where the answer was taken.
    EXPECT_DOUBLE_EQ(service->uploader().nextAttemptAt() - player.time().realtimeSinceStartup(),
                     8.0)
        << "five failures: the wait is at the maximum, set in the frame that took the answer";
}

TEST_F(UploadTest, AnUnreachableCollectorKeepsTheEventsAcrossARestart) {
    open(test::CollectorServer::unreachableUrl("/batch"));
    trackNumbered(2);
    player.run(3);
    // With no server there is no status at all; the failed connection counts as a failure in the
    // same way.
    EXPECT_GE(service->uploader().failuresInARow(), 1);
    EXPECT_EQ(service->queue().size(), 2u);
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "ConnectionError")) << logs.dump();

    // The next run reaches a collector and sends what the last one kept.
    service.reset();
    // The old service is let go before this frame, so the new one takes over the folder without
    // two uploaders running.
    player.run(1);
    open(server.url("/batch"));
    // Tracked before the next frame runs, "late" joins the two stored events and fills a batch of
    // three.
    service->track("late", {});
    player.run(4);
    using Batch = std::vector<std::string>;
    EXPECT_EQ(batches(), (std::vector<Batch>{Batch{"e0", "e1", "late"}}));
}

TEST_F(UploadTest, WithoutACollectorNothingIsSentAndEventsStayQueued) {
    open("");
    trackNumbered(5);
    player.run(10);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(service->queue().size(), 5u);
}

TEST_F(UploadTest, AnAddressThatIsNotHttpIsRefusedAtStart) {
    open("file:///etc/passwd");
    trackNumbered(1);
    player.run(3);
    // The address is rejected before any request, so no failure is counted and no back-off starts;
    // the event simply stays queued.
    EXPECT_EQ(service->uploader().failuresInARow(), 0) << "no request was made";
    EXPECT_EQ(service->queue().size(), 1u);
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "not an http(s) URL")) << logs.dump();
}

TEST_F(UploadTest, BelowAFullBatchTheFlushIntervalDecides) {
    AnalyticsSettings s = settingsFor(server.url("/batch"));
    // A batch of 10 is never filled by the three events here, which leaves the interval as the
    // reason for the second upload.
    s.batchSize = 10;
    s.flushIntervalSeconds = 5;
    service = EventAnalyticsService::create(s, where());
    trackNumbered(1);
    player.run(3); // the first tick sends what is queued
    ASSERT_EQ(server.requestCount(), 1u);
    trackNumbered(2);
    player.run(6); // 3 s since that upload
    // Nine frames have run since the start, 4.5 s in total, so the 5 s interval cannot have passed
    // yet. Six more bring it to 7.5 s.
    EXPECT_EQ(server.requestCount(), 1u);
    player.run(6);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(service->queue().empty());
}

TEST_F(UploadTest, ASteadyTrickleGoesOutInFullBatches) {
    AnalyticsSettings s = settingsFor(server.url("/batch"));
    s.batchSize = 50;
    service = EventAnalyticsService::create(s, {}); // the queue in memory: this is about batching
    const int frames = 2000;
    for (int i = 0; i < frames; ++i) { // one event per frame
        service->track("tick", {});
        player.run(1);
    }
    // Before, every upload was followed at once by one of the one or two events tracked while it
    // ran: about a request per two frames.
    std::vector<std::vector<std::string>> sent = batches();
    // With fewer than two batches the loop below would check nothing.
    ASSERT_GE(sent.size(), 2u);
    // 2000 events in batches of 50 are 40 requests; one more is allowed for a short first upload.
    EXPECT_LE(sent.size(), static_cast<std::size_t>(frames / 50 + 1));
    // The first batch is exempt because the first tick sends whatever is queued, which may be a
    // single event.
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].size(), 50u) << "batch " << i;
    }
}

} // namespace
} // namespace lumenkite::sdk
