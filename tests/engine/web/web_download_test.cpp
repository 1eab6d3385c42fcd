// Downloads to a file (atomic replacement), progress, and aborting a transfer under way.

#include "engine/filesystem/FileIO.h"
#include "web/WebFixture.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace lk::test {
namespace {

using namespace std::chrono_literals;

// Builds the expected body from the server's own byte function, so a comparison finds lost,
// repeated or swapped chunks as well as a wrong length.
std::string largeBody() {
    std::string body;
    for (std::size_t i = 0; i < TestHttpServer::largeBodySize(); ++i) {
        body.push_back(TestHttpServer::largeByte(i));
    }
    return body;
}

// A read error comes back as text, so a failed comparison prints the reason instead of ending the
// test here.
std::string contentOf(const std::filesystem::path& path) {
    auto read = fs::readFile(path);
    return read ? *read : "<unreadable: " + read.error() + ">";
}

using WebDownloads = WebTest;

TEST_F(WebDownloads, SuccessReplacesTheFileAndLeavesNothingElse) {
    TempFolder folder;
    const auto target = folder.path() / "bundle.bin";
    // The old file makes this a test of replacement, not just of creation.
    ASSERT_TRUE(fs::writeFileAtomic(target, "old content"));

    auto request = WebRequest::get(server.url("/large"));
    request->downloadToFile(target);
    complete(request);

    ASSERT_EQ(request->result(), WebResult::Success) << request->error();
    // This is true although text() is empty: it tells that the body arrived, not where it was put.
    EXPECT_TRUE(request->bodyReceived());
    EXPECT_EQ(request->text(), ""); // the body went to the file
    EXPECT_EQ(contentOf(target), largeBody());
    // A single name in the folder also shows that no temporary file stayed behind.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bundle.bin"});

    // Missing folders are made.
    const auto nested = folder.path() / "a" / "b" / "page.txt";
    // The redirect is followed, so the file holds the final page's body.
    auto second = WebRequest::get(server.url("/redirect"));
    second->downloadToFile(nested);
    complete(second);
    ASSERT_EQ(second->result(), WebResult::Success) << second->error();
    EXPECT_EQ(contentOf(nested), "hello from the test server");
}

TEST_F(WebDownloads, FailureLeavesTheOldFile) {
    // Three ways to fail: an error status, a transfer that takes too long, and more redirects than
    // allowed.
    struct Case {
        const char* path;
        WebResult result;
    } cases[] = {
        {"/missing", WebResult::ProtocolError},
        {"/slow", WebResult::Timeout},
        {"/redirect-loop", WebResult::ProtocolError},
    };
    TempFolder folder;
    const auto target = folder.path() / "keep.bin";
    ASSERT_TRUE(fs::writeFileAtomic(target, "old content"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::get(server.url(c.path));
        // Both limits are set for each case, but each matters to one: 300 ms ends /slow and two
        // redirects end /redirect-loop.
        request->downloadToFile(target).setTimeout(300ms).setMaxRedirects(2);
        complete(request);
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_FALSE(request->bodyReceived()) << "only a download that arrived whole counts";
        EXPECT_EQ(contentOf(target), "old content");
        // The cases share one folder, so a temporary file left by one would also show up in the
        // next.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"keep.bin"});
    }

    // No file appears where there was none.
    auto refused = WebRequest::get(server.url("/missing"));
    refused->downloadToFile(folder.path() / "absent.bin");
    complete(refused);
    EXPECT_EQ(refused->result(), WebResult::ProtocolError);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"keep.bin"});
}

TEST_F(WebDownloads, UnwritableTargetIsADataProcessingError) {
    TempFolder folder;
    // A folder already has the target's name, so no file can take its place.
    std::filesystem::create_directories(folder.path() / "taken");
    auto request = WebRequest::get(server.url("/text"));
    request->downloadToFile(folder.path() / "taken"); // a folder, not a file
    complete(request);
    EXPECT_EQ(request->result(), WebResult::DataProcessingError);
    EXPECT_NE(request->error().find("taken"), std::string::npos) << request->error();
    // The target is found unusable before anything is sent, so the server never sees the request.
    EXPECT_EQ(server.requestCount(), 0);
}

// Real time from here on: progress and aborts are seen between frames.
class WebTransfersUnderWay : public testing::Test {
protected:
    // Declared first and so destroyed last: the capture is still there while the player shuts
    // down.
    log::Capture logs;
    Player player; // real clock: operations complete as soon as they are ready
    TestHttpServer server;
};

TEST_F(WebTransfersUnderWay, ProgressRisesToOne) {
    auto request = WebRequest::get(server.url("/large"));
    request->send(player);
    std::vector<float> seen;
    runFramesUntil(player, [&] {
        // Progress is sampled before each check for the end, so the list starts before the first
        // frame and has a value for each later one.
        seen.push_back(request->progress());
        return request->isDone();
    });
    // The loop also ends after its limit of 4000 frames, so returning from it does not prove that
    // the request is done.
    ASSERT_TRUE(request->isDone());
    ASSERT_EQ(request->result(), WebResult::Success) << request->error();
    seen.push_back(request->progress());

    // Equal neighbours pass: frames in which no new bytes came are fine, but progress may not
    // fall.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0f);
    // The body comes in paced chunks over several hundred milliseconds.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_EQ(request->downloadedBytes(), TestHttpServer::largeBodySize());
    EXPECT_EQ(request->text(), largeBody());
}

TEST_F(WebTransfersUnderWay, AbortDuringDownloadKeepsTheOldFile) {
    TempFolder folder;
    const auto target = folder.path() / "bundle.bin";
    ASSERT_TRUE(fs::writeFileAtomic(target, "old content"));

    auto request = WebRequest::get(server.url("/slow"));
    request->downloadToFile(target);
    request->send(player);
    // The first bytes are in the temporary file before the abort.
    runFramesUntil(player, [&] { return request->downloadedBytes() > 0; });
    // Stops the test if the frame limit ran out first. Without any bytes received, the abort would
    // not be in the middle of a transfer.
    ASSERT_GT(request->downloadedBytes(), 0u);
    // The old target and the temporary file stand side by side: the target is not touched while
    // bytes come in.
    EXPECT_EQ(folder.names().size(), 2u);

    request->abort();
    // An abort is only a request to stop. The result is read after frames have run and the request
    // reports that it is done.
    runFramesUntil(player, [&] { return request->isDone(); });
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::Cancelled);
    EXPECT_EQ(contentOf(target), "old content");
    // The temporary file is gone by the time the request counts as done.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bundle.bin"});
}

} // namespace
} // namespace lk::test
