// Download throughput of `lumenkite update` from a local nginx against the curl command line
// fetching the same files from the same server, in one run. Each iteration starts from an empty
// per-user folder (or an empty folder for curl), so every bundle is fetched; both write each file
// to disk, lumenkite also checks every file's MD5, flushes it and switches the set into place.
//
//   scripts/bench update_bench -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "common/NginxServer.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/filesystem/FileIO.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/pack/BundleBuilder.h"
#include "resources/pack/ServerFolder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Eight blobs of 16 MiB come to 128 MiB per iteration, before anything else the server folder
// holds.
constexpr int kBundles = 8;
constexpr std::size_t kBundleBytes = 16u << 20; // 16 MiB each, stored uncompressed

// Holds the project, its bundles and the running server for both benchmarks, so that they fetch
// the same bytes from the same place.
struct Setup {
    fs::path folder;
    fs::path project;
    std::vector<std::string> files; // server-relative paths of every file fetched
    // Summed from the sizes on disk, this is the amount one iteration downloads and the base of
    // both throughput figures.
    std::uint64_t bytes = 0;
    std::unique_ptr<lk::test::NginxServer> server;

    Setup() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/lk-update-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        project = folder / "project";
        std::string layout = R"({"name": "update-bench", "bundles": [)";
        // The fixed seed gives the same sequence on every run, so the blobs do not differ from one
        // run to the next.
        std::mt19937 random(7);
        for (int b = 0; b < kBundles; ++b) {
            const std::string name = "part" + std::to_string(b);
            // For b = 1 this appends ,{"name": "part1", "include": ["Assets/AssetBundle/part1/"],
            // "compression": "None"} to the list. The comma goes before every entry but the first,
            // which keeps the JSON valid.
            layout += (b > 0 ? "," : "") + std::string(R"({"name": ")") + name +
                      R"(", "include": ["Assets/AssetBundle/)" + name +
                      R"(/"], "compression": "None"})";
            std::string blob(kBundleBytes, '\0');
            for (char& c : blob) {
                c = static_cast<char>(random() & 0xff);
            }
            (void)lk::fs::writeFileAtomic(project / "Assets/AssetBundle" / name / "blob.bytes",
                                          blob);
        }
        layout += "]}";
        (void)lk::fs::writeFileAtomic(project / "ProjectSettings/project.json", layout);

        lk::app::Application app(project, lk::app::Platform::Android);
        lk::app::Application::setCurrent(&app);
        lk::registerEngineClasses();
        lumenkite::registerSystemClasses();
        auto build = lumenkite::pack::buildBundles(folder / "build");
        if (!build) {
            throw std::runtime_error(build.error());
        }
        auto served = lumenkite::pack::writeServerFolder(*build, folder / "www", "Android");
        // The application is a local of this constructor, so the global pointer to it is cleared
        // before it goes out of scope.
        lk::app::Application::setCurrent(nullptr);
        if (!served) {
            throw std::runtime_error(served.error());
        }
        // The iterator does not descend into subfolders. A file x becomes "/Android/x", with the
        // platform name that writeServerFolder was given.
        for (const auto& entry : fs::directory_iterator(served->folder)) {
            files.push_back("/Android/" + entry.path().filename().string());
            bytes += entry.file_size();
        }
        server = std::make_unique<lk::test::NginxServer>(folder / "www");
    }
    ~Setup() {
        // The server is stopped before the folder it serves is deleted. The error_code overload
        // then keeps a failed removal from throwing out of the destructor.
        server.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Built on the first call, by whichever benchmark runs first and before its timed loop, then kept
// until the process exits. Repetitions therefore reuse the bundles.
Setup& setup() {
    static Setup s;
    return s;
}

// Runs a command found through PATH and waits for it. The result is its exit code, 127 if it could
// not be started, or -1 if a signal ended it. The arguments come by value because execvp wants
// writable strings.
int runQuietly(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        // execvp finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_LumenkiteUpdate(benchmark::State& state) {
    Setup& s = setup();
    const fs::path user = s.folder / "user";
    for (auto _ : state) {
        // Deleting the last download is kept out of the measured time. The process start stays in
        // it, here and for curl.
        state.PauseTiming();
        fs::remove_all(user);
        state.ResumeTiming();
        const int status = runQuietly({LK_LUMENKITE, "update", s.project.string(), "--content-url",
                                       s.server->url(), "--user-data", user.string()});
        if (status != 0) {
            // After SkipWithError the loop has to be left by hand.
            state.SkipWithError("lumenkite update failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}
// The work happens in a child process while this one waits, so its own CPU time would say little;
// the rate is taken from real time.
BENCHMARK(BM_LumenkiteUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_CurlCommandLine(benchmark::State& state) {
    Setup& s = setup();
    const fs::path out = s.folder / "curl";
    // One curl for every file, over one connection, as a download tool would fetch them.
    std::vector<std::string> args{"curl", "--silent", "--fail", "--create-dirs"};
    // Each -o applies to one URL, so every file gets its own pair. The list is built once, as
    // runQuietly works on a copy.
    for (const std::string& file : s.files) {
        args.push_back("-o");
        args.push_back((out / fs::path(file).filename()).string());
        args.push_back(s.server->url(file));
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The whole folder goes, and --create-dirs makes it again on the next run.
        fs::remove_all(out);
        state.ResumeTiming();
        if (runQuietly(args) != 0) {
            state.SkipWithError("curl failed (scripts/install-deps bench installs it)");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
