#include "analytics/sdk/EventQueue.h"
#include "analytics/sdk/EventQueueFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "support/CollectorServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

std::size_t linesIn(const stdfs::path& file) {
    const std::string text = lk::fs::readFile(file).value();
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(EventQueueTest, ChangesAppendALineAndTheJournalIsCompactedNowAndThen) {
    // Each push and each accepted batch is a line: the header, then 2 000 pushes and 40 batches,
    // and more while the worker has not finished a compaction (it syncs, which a busy machine
    // can make slow).
    int pushed = 0;
    std::size_t changes = 0;
    {
        EventQueue queue(file(), 1000, /*compactAfterLines=*/40);
        ASSERT_NE(queue.journal(), nullptr);
        while (pushed < 2000 || (queue.journal()->compactions() == 0 && pushed < 200'000)) {
            queue.push(event("e" + std::to_string(pushed++)));
            ++changes;
            if (queue.size() == 50) { // a batch accepted
                std::vector<std::uint64_t> batch;
                for (const QueuedEvent& e : queue.front(50)) {
                    batch.push_back(e.seq);
                }
                queue.remove(batch);
                ++changes;
            }
        }
        queue.push(event("last"));
        ++changes;
        EXPECT_GT(queue.journal()->compactions(), 0u);
        // Before, each change rewrote and synced the whole file. Now a change is a line, and a
        // compaction dropped the lines of events long gone (how many depends on how fast the
        // worker's synced writes are).
        EXPECT_LT(linesIn(file()), 1 + changes) << "uncompacted: the header and a line a change";
    }
    EventQueue reopened(file(), 1000);
    EXPECT_EQ(names(reopened), (std::vector<std::string>{"last"}));
    EXPECT_EQ(reopened.events().front().seq, static_cast<std::uint64_t>(pushed) + 1);
    EXPECT_EQ(linesIn(file()), 2u) << "compacted at start-up: the header and one event";
}

// Killed with SIGKILL at an arbitrary moment while it tracks events and takes out batches (with
// compactions under way), a queue comes back with every event whose push had returned and
// without any batch whose removal had returned; nothing appears twice.
TEST_F(EventQueueTest, AProcessKilledAtAnyMomentLosesNoEventAndBringsNoBatchBack) {
    for (int killAfterMs : {30, 120, 250}) {
        stdfs::remove_all(file().parent_path());
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            EventQueue queue(file(), 100000, /*compactAfterLines=*/20);
            for (int i = 0;; ++i) {
                auto tell = [&](const std::string& line) {
                    if (::write(report[1], line.data(), line.size()) < 0) {
                        ::_exit(3);
                    }
                };
                queue.push(event(std::to_string(i)));
                tell("p " + std::to_string(i) + "\n");
                if (queue.size() >= 7) {
                    // "t" before the removal and "r" once it has returned: a kill between the
                    // two leaves the batch either way.
                    std::vector<std::uint64_t> batch;
                    std::string names;
                    for (const QueuedEvent& e : queue.front(5)) {
                        batch.push_back(e.seq);
                        names += " " + e.name;
                    }
                    tell("t" + names + "\n");
                    queue.remove(batch);
                    tell("r" + names + "\n");
                }
            }
        }
        ::close(report[1]);
        // The kill comes a while after the child is under way, however slowly a busy machine
        // starts it: first wait for its first pushes, then let it run on.
        std::string reported;
        char buffer[4096];
        while (std::count(reported.begin(), reported.end(), 'p') < 25) {
            const ssize_t n = ::read(report[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            reported.append(buffer, static_cast<std::size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) {
            reported.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(report[0]);
        reported.erase(reported.rfind('\n') + 1); // a line cut by the kill says nothing
        std::set<std::string> pushed;
        std::set<std::string> removing; // a removal begun: the batch may be there or gone
        std::set<std::string> removed;
        std::istringstream lines(reported);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            for (std::string name; words >> name;) {
                (kind == "p" ? pushed : kind == "t" ? removing : removed).insert(name);
            }
        }
        ASSERT_GT(pushed.size(), 20u) << "the child did too little to tell";

        EventQueue reopened(file(), 100000);
        std::set<std::string> present;
        for (const QueuedEvent& e : reopened.events()) {
            EXPECT_TRUE(present.insert(e.name).second) << e.name << " is queued twice";
            EXPECT_FALSE(removed.contains(e.name)) << e.name << " came back after its removal";
        }
        for (const std::string& name : pushed) {
            EXPECT_TRUE(present.contains(name) || removing.contains(name))
                << name << " was lost (killed after " << killAfterMs << " ms)";
        }
    }
}

TEST(EventQueueInMemory, AnEmptyPathWritesNothing) {
    EventQueue queue({}, 2);
    queue.push(event("a"));
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_TRUE(queue.file().empty());
}

} // namespace
} // namespace lumenkite::sdk
