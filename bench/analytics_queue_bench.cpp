// Tracking one event with 1 000 already queued: the journal (one appended line, syncs and
// compactions on a worker) against rewriting the whole queue file atomically with its fsyncs,
// which is what every tracked event cost before.

#include "analytics/sdk/EventQueue.h"
#include "analytics/sdk/EventQueueFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace lumenkite::sdk;

QueuedEvent event(std::uint64_t i) {
    QueuedEvent e;
    e.seq = i + 1;
    e.id = std::string(32, 'a');
    e.name = "level_progress";
    e.time = 1718000000000;
    e.properties = {{"level", std::int64_t{3}}, {"score", 1.5}, {"hero", std::string("fox")}};
    return e;
}

std::filesystem::path freshFolder(const char* name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_TrackJournal(benchmark::State& state) {
    lk::log::setTerminalOutput(false);
    const std::filesystem::path folder = freshFolder("lk-bench-journal");
    {
        EventQueue queue(folder / "events.jsonl", 1000);
        std::uint64_t i = 0;
        for (; i < 1000; ++i) {
            queue.push(event(i));
        }
        for (auto _ : state) {
            queue.push(event(i++)); // full: the oldest is dropped, as in a long offline run
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TrackJournal);

// Baseline: the whole queue written to a temporary file, synced and renamed for every event.
void BM_TrackRewriteWholeFile(benchmark::State& state) {
    const std::filesystem::path folder = freshFolder("lk-bench-rewrite");
    std::vector<QueuedEvent> all;
    for (std::uint64_t i = 0; i < 1000; ++i) {
        all.push_back(event(i));
    }
    std::uint64_t i = all.size();
    for (auto _ : state) {
        all.erase(all.begin());
        all.push_back(event(i++));
        if (!lk::fs::writeFileAtomic(folder / "events.jsonl", writeQueueFile(all))) {
            state.SkipWithError("write failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TrackRewriteWholeFile);

} // namespace
