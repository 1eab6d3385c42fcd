// A synchronous LoadAsset through AddressableLoader against the same asset through ABLoader:
// one packed project (`pack --catalog`), both back-ends reading the same bundle bytes.
//
//   scripts/bench addressable_bench    (or build/rel/bench/addressable_bench)

#include "engine/app/Application.h"
#include "engine/assets/TextAsset.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/ResourceClasses.h"
#include "resources/addressable/AddressableSetup.h"
#include "resources/loaders/ABLoader.h"
#include "resources/loaders/AddressableLoader.h"
#include "resources/pack/BundleBuilder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The benchmark names below repeat this number as "64Assets", so the two change together.
constexpr int kAssets = 64;
const std::string kText(2048, 't');

// The folder matches the "include" prefix in the project settings below, which puts these files
// into the one bundle "tables".
std::string textPath(int i) {
    return "Assets/AssetBundle/TableConfige/T" + std::to_string(i) + ".json";
}

// Packed once for the program: the bundles installed for ABLoader, the catalog for the other.
struct Project {
    fs::path folder = fs::temp_directory_path() / "lk_addressable_bench";
    // Declared before the system and the loaders, so it is destroyed after them.
    std::unique_ptr<lk::app::Application> app;
    std::unique_ptr<lk::addressable::AddressableSystem> system;
    lumenkite::ABLoader bundles;
    lumenkite::AddressableLoader addressable;

    // The order matters: the files are written first, the application is made current, then the
    // project is packed, and only then are the loaders initialised on the result.
    Project() {
        lk::log::setTerminalOutput(false); // ABLoader logs its timings on every load
        lk::registerEngineClasses();
        lumenkite::registerResourceClasses();
        // Clears what an earlier run may have left, so that old files are not packed along.
        fs::remove_all(folder);
        (void)lk::fs::writeFileAtomic(folder / "ProjectSettings/project.json",
                                      R"({"name": "bench", "bundles": [{"name": "tables",
                                          "include": ["Assets/AssetBundle/TableConfige/"]}]})");
        for (int i = 0; i < kAssets; ++i) {
            (void)lk::fs::writeFileAtomic(folder / textPath(i), kText);
        }
        app = std::make_unique<lk::app::Application>(
            folder, lk::app::Platform::Android, [](const char*) -> const char* { return nullptr; });
        // Keeps user data inside the temporary folder, so the destructor removes it with the rest.
        app->setUserDataFolder(folder / "user");
        lk::app::Application::setCurrent(app.get());
        lumenkite::pack::PackOptions options;
        options.catalog = true;
        auto report = lumenkite::pack::pack(options);
        if (!report) {
            throw std::runtime_error(report.error());
        }
        system = lumenkite::makeAddressableSystem(*app, "");
        lk::addressable::AddressableSystem::setCurrent(system.get());
        bundles.Init();
        addressable.Init(); // without a running player the catalog is read at once
        if (!addressable.IsInit()) {
            throw std::runtime_error("the catalog was not read");
        }
    }
    ~Project() { fs::remove_all(folder); }
};

// Built on the first call and shared by the benchmarks, so packing happens once. The call is an
// argument of the load functions and therefore completes before their timed loops begin.
Project& project() {
    static Project shared;
    return shared;
}

// Times repeated loads of one asset. The load before the loop takes the first-use cost, such as
// opening the bundle, out of the measurement.
template <class Loader>
void loadSame(benchmark::State& state, Loader& loader) {
    const std::string path = textPath(7);
    benchmark::DoNotOptimize(loader.template LoadAsset<lk::TextAsset>(path));
    for (auto _ : state) {
        benchmark::DoNotOptimize(loader.template LoadAsset<lk::TextAsset>(path));
    }
}

// Times loads that move to another path on each iteration. Paths are built and assets loaded once
// beforehand, so neither string building nor first loads are timed.
template <class Loader>
void loadCycling(benchmark::State& state, Loader& loader) {
    std::vector<std::string> paths;
    for (int i = 0; i < kAssets; ++i) {
        paths.push_back(textPath(i));
        benchmark::DoNotOptimize(loader.template LoadAsset<lk::TextAsset>(paths.back()));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loader.template LoadAsset<lk::TextAsset>(paths[next]));
        // Wraps from index 63 back to 0, so the iteration count may exceed the number of assets.
        next = (next + 1) % paths.size();
    }
}

// The same asset again and again, its bundle open.
void BM_LoadAsset_SameAsset_ABLoader(benchmark::State& state) {
    loadSame(state, project().bundles);
}
BENCHMARK(BM_LoadAsset_SameAsset_ABLoader);

void BM_LoadAsset_SameAsset_AddressableLoader(benchmark::State& state) {
    loadSame(state, project().addressable);
}
BENCHMARK(BM_LoadAsset_SameAsset_AddressableLoader);

// 64 assets of one bundle in turn, all taken before.
void BM_LoadAsset_64Assets_ABLoader(benchmark::State& state) {
    // Both loaders run through the same template, so the two results differ by the loader alone.
    loadCycling(state, project().bundles);
}
BENCHMARK(BM_LoadAsset_64Assets_ABLoader);

void BM_LoadAsset_64Assets_AddressableLoader(benchmark::State& state) {
    loadCycling(state, project().addressable);
}
BENCHMARK(BM_LoadAsset_64Assets_AddressableLoader);

} // namespace
