#include "analytics/sdk/EventQueue.h"
#include "analytics/sdk/EventQueueFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "support/CollectorServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumenkite::sdk {
namespace {

namespace stdfs = std::filesystem;

QueuedEvent event(const std::string& name, EventProperties properties = {}) {
    QueuedEvent e;
    e.id = "id-" + name;
    e.name = name;
    e.time = 1718000000000;
    e.properties = std::move(properties);
    return e;
}

std::vector<std::string> names(const EventQueue& queue) {
    std::vector<std::string> out;
    for (const QueuedEvent& e : queue.events()) {
        out.push_back(e.name);
    }
    return out;
}

class EventQueueTest : public ::testing::Test {
protected:
    stdfs::path file() const { return stdfs::path(folder.str()) / "analytics" / "events.jsonl"; }

    test::TempFolder folder;
    lk::log::Capture logs;
};

TEST_F(EventQueueTest, EventsSurviveARestartInOrderWithTheirContent) {
    std::vector<QueuedEvent> pushed;
    {
        EventQueue queue(file(), 100);
        queue.push(event("first", {{"level", std::int64_t{3}}, {"hard", true}}));
        queue.push(event("second", {{"score", 1.5}, {"hero", std::string("狐狸")}}));
        queue.push(event("third"));
        pushed.assign(queue.events().begin(), queue.events().end());
    }
    EventQueue reopened(file(), 100);
    ASSERT_EQ(reopened.size(), 3u);
    EXPECT_EQ(std::vector<QueuedEvent>(reopened.events().begin(), reopened.events().end()), pushed);
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 0u) << logs.dump();
}

TEST_F(EventQueueTest, SeqNumbersGoOnAfterARestart) {
    {
        EventQueue queue(file(), 100);
        queue.push(event("a"));
        queue.push(event("b"));
    }
    EventQueue reopened(file(), 100);
    reopened.push(event("c"));
    ASSERT_EQ(reopened.size(), 3u);
    EXPECT_EQ(reopened.events()[0].seq, 1u);
    EXPECT_EQ(reopened.events()[2].seq, 3u);
}

TEST_F(EventQueueTest, RemovedEventsStayRemovedAfterARestart) {
    {
        EventQueue queue(file(), 100);
        for (const char* name : {"a", "b", "c", "d"}) {
            queue.push(event(name));
        }
        const std::uint64_t gone[] = {queue.events()[1].seq, queue.events()[3].seq, 999};
        queue.remove(gone);
        EXPECT_EQ(names(queue), (std::vector<std::string>{"a", "c"}));
    }
    EventQueue reopened(file(), 100);
    EXPECT_EQ(names(reopened), (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventQueueTest, AFullQueueDropsItsOldestEventsWithOneWarning) {
    EventQueue queue(file(), 3);
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        queue.push(event(name));
    }
    EXPECT_EQ(names(queue), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(queue.droppedCount(), 2u);
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 1u) << logs.dump();
    EventQueue reopened(file(), 3);
    EXPECT_EQ(names(reopened), (std::vector<std::string>{"c", "d", "e"}));
}

TEST_F(EventQueueTest, AFileLongerThanTheCapacityKeepsItsNewestEvents) {
    {
        EventQueue queue(file(), 10);
        for (const char* name : {"a", "b", "c", "d"}) {
            queue.push(event(name));
        }
    }
    EventQueue smaller(file(), 2);
    EXPECT_EQ(names(smaller), (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "more than its capacity")) << logs.dump();
}

TEST_F(EventQueueTest, UnreadableLinesAreSkippedAndReported) {
    std::vector<QueuedEvent> good = {event("a"), event("b")};
    good[0].seq = 1;
    good[1].seq = 2;
    std::string text = writeQueueFile(good);
    text.insert(text.find('\n') + 1, "{not json\n");
    ASSERT_TRUE(lk::fs::writeFileAtomic(file(), text));
    EventQueue queue(file(), 10);
    EXPECT_EQ(names(queue), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "1 unreadable event line(s) skipped"))
        << logs.dump();
}

TEST_F(EventQueueTest, AFileThatIsNoQueueIsSetAsideAndTheQueueStartsEmpty) {
    ASSERT_TRUE(lk::fs::writeFileAtomic(file(), "hello, not a queue\n"));
    EventQueue queue(file(), 10);
    EXPECT_TRUE(queue.empty());
    stdfs::path aside = file();
    aside += ".bad";
    EXPECT_TRUE(stdfs::exists(aside));
    EXPECT_EQ(*lk::fs::readFile(aside), "hello, not a queue\n");
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "set aside")) << logs.dump();
}

TEST_F(EventQueueTest, AnUnwritablePlaceKeepsTheEventsInMemoryWithOneWarning) {
    // A regular file where the folder should be: no write can succeed, not even as root.
    const stdfs::path blocker = stdfs::path(folder.str()) / "blocker";
    ASSERT_TRUE(lk::fs::writeFileAtomic(blocker, "x"));
    EventQueue queue(blocker / "events.jsonl", 10);
    queue.push(event("a"));
    queue.push(event("b"));
    EXPECT_EQ(names(queue), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 1u) << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "kept in memory")) << logs.dump();
}

TEST(EventQueueInMemory, AnEmptyPathWritesNothing) {
    EventQueue queue({}, 2);
    queue.push(event("a"));
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_TRUE(queue.file().empty());
}

} // namespace
} // namespace lumenkite::sdk
