/*
 * Checks what log calls deliver to their two outlets: Capture objects, which record entries in
 * memory while they live, and the terminal, read back here through gtest's stderr capture. The
 * minimum level and the terminal switch are process-wide state, so tests that change them put them
 * back before ending.
 */
#include "engine/log/Log.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lk::log {
namespace {

TEST(Log, CaptureRecordsEveryLevelWithTheText) {
    Capture capture;
    info("loaded {} levels", 3);
    warning("missing sprite '{}'", "tower_base");
    // Without arguments the text is taken literally, so the braces survive.
    error("plain text with {braces} is not a format");
    write(Level::Info, "中文消息 passes through");

    const std::vector<Entry> expected{
        {Level::Info, "loaded 3 levels"},
        {Level::Warning, "missing sprite 'tower_base'"},
        {Level::Error, "plain text with {braces} is not a format"},
        {Level::Info, "中文消息 passes through"},
    };
    EXPECT_EQ(capture.entries(), expected) << capture.dump();
    EXPECT_TRUE(capture.contains(Level::Warning, "tower_base"));
    // The text was logged, but as a warning: contains() needs level and text to match.
    EXPECT_FALSE(capture.contains(Level::Info, "tower_base"));
    EXPECT_EQ(capture.count(Level::Info), 2u);
    EXPECT_EQ(capture.dump(), "[info] loaded 3 levels\n"
                              "[warning] missing sprite 'tower_base'\n"
                              "[error] plain text with {braces} is not a format\n"
                              "[info] 中文消息 passes through\n");
    capture.clear();
    EXPECT_EQ(capture.size(), 0u);
}

TEST(Log, CapturesIgnoreTheTerminalMinimumLevel) {
    const Level before = minimumLevel();
    setMinimumLevel(Level::Error);
    Capture capture;
    info("still recorded");
    EXPECT_TRUE(capture.contains(Level::Info, "still recorded"));
    setMinimumLevel(before);
}

TEST(Log, SeveralCapturesAtOnceAndOnlyWhileAlive) {
    Capture outer;
    info("one");
    {
        Capture inner;
        info("two");
        EXPECT_EQ(inner.size(), 1u);
    }
    info("three");
    // Nested captures both record: outer holds "one", "two" and "three", while inner saw just
    // "two".
    EXPECT_EQ(outer.size(), 3u) << outer.dump();
}

TEST(Log, CaptureFromManyThreads) {
    Capture capture;
    constexpr int threads = 8;
    constexpr int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                warning("worker {} message {}", t, i);
        });
    // Captures come and go on the main thread while the workers write.
    for (int i = 0; i < 50; ++i) {
        // Created and destroyed on each pass, so captures register and unregister while other
        // threads are logging.
        Capture shortLived;
        info("main {}", i);
    }
    // All writers must be finished before the totals are read: 8 * 200 = 1600 warnings and 50
    // infos.
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(capture.count(Level::Warning), static_cast<std::size_t>(threads * perThread));
    EXPECT_EQ(capture.count(Level::Info), 50u);
    EXPECT_TRUE(capture.contains(Level::Warning, "worker 7 message 199"));
}

TEST(Log, TerminalLinesArePlainAndFiltered) {
    const Level before = minimumLevel();
    testing::internal::CaptureStderr();
    info("first 第一");
    warning("second");
    // "first" is already written at this point; the new minimum applies to later calls, so
    // "hidden" is dropped and "third" passes.
    setMinimumLevel(Level::Warning);
    info("hidden");
    error("third");
    setTerminalOutput(false);
    error("silenced");
    setTerminalOutput(true);
    {
        Capture muting; // mutes the terminal by default
        error("muted");
    }
    {
        // Echo::Keep records the entry and still lets it through to the terminal, which is why
        // "kept" ends the expected output.
        Capture keeping(Capture::Echo::Keep);
        error("kept");
        EXPECT_TRUE(keeping.contains(Level::Error, "kept"));
    }
    // Also ends gtest's redirection, so stderr works again before the comparison can report a
    // failure.
    const std::string out = testing::internal::GetCapturedStderr();
    setMinimumLevel(before);
    EXPECT_EQ(out, "[info] first 第一\n[warning] second\n[error] third\n[error] kept\n");
}

} // namespace
} // namespace lk::log
