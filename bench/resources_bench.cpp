// The resource manager's costs: a text asset taken through ResMgr from an open bundle against
// reading the same bytes from a plain file; the bundle back-end's asset-path look-up as the
// number of listed assets grows; and a clean-up tick over many bundles of which few are loaded.

#include "core/XmlHelper.h"
#include "engine/app/Application.h"
#include "engine/assets/RecordAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/ZipWriter.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/Manifest.h"
#include "resources/ResMgr.h"
#include "resources/ResourceClasses.h"
#include "resources/VersionRecord.h"
#include "resources/loaders/ABLoader.h"
#include "resources/pack/BundleBuilder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumenkite::AssetUtility;

constexpr int kTextCount = 1000;
const std::string kText(1024, 'x'); // a 1 KiB text asset

std::string textPath(int i) {
    return "Assets/AssetBundle/Texts/t" + std::to_string(i) + ".txt";
}

// A project with one bundle of 1 000 text assets, packed and installed, with the running
// application and player the loaders need. Each benchmark makes one, the first time it runs
// (benchmarks run several times while their iteration count is found).
struct PackedProject {
    static inline int made = 0;
    fs::path folder = fs::temp_directory_path() /
                      ("lk-res-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::unique_ptr<lk::app::Application> app;

    PackedProject() {
        static lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
        lk::log::setTerminalOutput(false);
        lk::registerEngineClasses();
        lumenkite::registerResourceClasses();
        fs::remove_all(folder);
        (void)lk::fs::writeFileAtomic(
            folder / "ProjectSettings/project.json",
            R"({"name":"bench","bundles":[{"name":"texts","include":["Assets/AssetBundle/Texts/"]}]})");
        for (int i = 0; i < kTextCount; ++i) {
            (void)lk::fs::writeFileAtomic(folder / textPath(i), kText);
        }
        app = std::make_unique<lk::app::Application>(
            folder, lk::app::Platform::Android, [](const char*) -> const char* { return nullptr; });
        app->setUserDataFolder(folder / "user");
        lk::app::Application::setCurrent(app.get());
        auto report = lumenkite::pack::pack({});
        if (!report) {
            throw std::runtime_error(report.error());
        }
    }
    ~PackedProject() { fs::remove_all(folder); }
    void makeCurrent() { lk::app::Application::setCurrent(app.get()); }
};

// The project and the bundle-backed ResMgr that the ResMgr benchmarks share. Made once and
// never reset: the runner may interleave the benchmarks' runs (random interleaving, repetitions),
// and a reset by one benchmark would delete the singleton another still holds.
struct BundleResources {
    PackedProject project;
    lumenkite::ResMgr* res = nullptr;

    BundleResources() {
        project.makeCurrent();
        lumenkite::ResMgr::ResetForTesting();
        res = lumenkite::ResMgr::Instance();
        res->mResLoader = std::make_unique<lumenkite::ABLoader>();
    }
};

lumenkite::ResMgr& bundleResMgr() {
    static BundleResources shared;
    shared.project.makeCurrent();
    return *shared.res;
}

// The same asset again and again: the bundle is open and keeps the asset it handed out.
void BM_ResMgrLoadAsset_OpenBundle_SameAsset(benchmark::State& state) {
    lumenkite::ResMgr& res = bundleResMgr();
    std::string path = textPath(7);
    benchmark::DoNotOptimize(res.LoadAsset<lk::TextAsset>(path));
    for (auto _ : state) {
        benchmark::DoNotOptimize(res.LoadAsset<lk::TextAsset>(path));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kText.size()));
}
BENCHMARK(BM_ResMgrLoadAsset_OpenBundle_SameAsset);

// A different asset each time: every load reads and decompresses its entry of the open bundle.
void BM_ResMgrLoadAsset_OpenBundle_NewAsset(benchmark::State& state) {
    lumenkite::ResMgr& res = bundleResMgr();
    int next = 0;
    benchmark::DoNotOptimize(res.LoadAsset<lk::TextAsset>(textPath(0)));
    for (auto _ : state) {
        if (++next == kTextCount) {
            state.PauseTiming(); // reopen the bundle, so its assets are taken afresh
            res.mResLoader->Dispose();
            benchmark::DoNotOptimize(res.LoadAsset<lk::TextAsset>(textPath(0)));
            next = 1;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(res.LoadAsset<lk::TextAsset>(textPath(next)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kText.size()));
}
BENCHMARK(BM_ResMgrLoadAsset_OpenBundle_NewAsset);

// The limit: the same bytes read from a plain file.
void BM_PlainFileRead(benchmark::State& state) {
    static PackedProject project;
    fs::path file = project.folder / textPath(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lk::fs::readFile(file));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kText.size()));
}
BENCHMARK(BM_PlainFileRead);

// Opening the bundle of 1 000 text assets and unloading it again: the archive's directory read
// and checked, the bundle entry parsed.
void BM_AssetBundleOpen(benchmark::State& state) {
    static PackedProject project;
    project.makeCurrent();
    fs::path file = AssetUtility::AssetBundleInputPath() + AssetUtility::BundleNameFormat("texts");
    for (auto _ : state) {
        std::shared_ptr<lk::AssetBundle> bundle = lk::AssetBundle::loadFromFile(file);
        if (!bundle) {
            state.SkipWithError("the bundle did not open");
            return;
        }
        bundle->unload(true);
    }
}
BENCHMARK(BM_AssetBundleOpen)->Unit(benchmark::kMicrosecond);

std::string listedPath(int i) {
    std::string path = "Assets/AssetBundle/Listed/a";
    path += std::to_string(i);
    path += ".json";
    return path;
}

std::string bundleFileName(int b) {
    std::string name = std::to_string(b);
    name.insert(0, 1, 'b');
    name += ".bundle";
    return name;
}

// A manifest bundle listing `assets` paths over 100 bundles, installed where ABLoader reads it.
void installManifest(int assets) {
    lumenkite::Manifest manifest;
    for (int b = 0; b < 100; ++b) {
        lumenkite::Manifest::Bundle bundle;
        bundle.bundleName = bundleFileName(b);
        for (int i = b; i < assets; i += 100) {
            lumenkite::Manifest::Asset asset;
            asset.path = listedPath(i);
            bundle.assets.push_back(std::move(asset));
        }
        manifest.AddBundle(std::move(bundle));
    }
    nlohmann::json index = {{"format", "lumenkite-bundle"},
                            {"version", 1},
                            {"name", AssetUtility::ManifestBundleName()},
                            {"assets", {AssetUtility::ManifestSavePath}}};
    auto zip = lk::writeZipArchive(
        {{"lumenkite-bundle.json", index.dump()},
         {std::string(AssetUtility::ManifestSavePath), lk::writeRecordAsset(manifest)}});
    (void)lk::fs::writeFileAtomic(
        AssetUtility::AssetBundleInputPath() + AssetUtility::ManifestBundleName(), *zip);
    // Recorded with its MD5 in Version.xml, as an install does: otherwise it is refused unread.
    const std::string recordFile = AssetUtility::VersionInputPath();
    auto record = lumenkite::XmlHelper::XmlDeserializeFromFile<lumenkite::AseetBundle>(
        recordFile, &lumenkite::TextEncoding::UTF8());
    for (lumenkite::BundleItem& item : record.items) {
        if (item.Name == AssetUtility::ManifestBundleName()) {
            item.Hash = lk::text::md5Hex(*zip);
            item.Size = static_cast<float>(zip->size());
        }
    }
    (void)lk::fs::writeFileAtomic(
        recordFile, lumenkite::XmlHelper::XmlSerialize(&record, &lumenkite::TextEncoding::UTF8()));
}

// Finding the bundle entity of an asset path, as every load does, among `range(0)` listed
// assets.
void BM_ABLoaderLookup(benchmark::State& state) {
    static PackedProject project;
    project.makeCurrent();
    const int assets = static_cast<int>(state.range(0));
    installManifest(assets);
    lumenkite::ABLoader loader;
    loader.InitMainfest();
    if (loader.mResDic.size() != static_cast<std::size_t>(assets)) {
        state.SkipWithError("the manifest was not read");
        return;
    }
    std::mt19937 random(42);
    std::vector<std::string> paths;
    for (int i = 0; i < 4096; ++i) {
        paths.push_back(listedPath(static_cast<int>(random() % static_cast<unsigned>(assets))));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& path = paths[i++ & 4095];
        auto bundleName = loader.mResDic.find(path);
        benchmark::DoNotOptimize(loader.mAbDic.find(bundleName->second));
    }
}
BENCHMARK(BM_ABLoaderLookup)->Arg(1000)->Arg(10000)->Arg(100000);

// Reading the manifest and building both look-up tables, once per loader.
void BM_ABLoaderInitMainfest(benchmark::State& state) {
    static PackedProject project;
    project.makeCurrent();
    installManifest(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        lumenkite::ABLoader loader;
        loader.InitMainfest();
        benchmark::DoNotOptimize(loader.mResDic.size());
    }
}
BENCHMARK(BM_ABLoaderInitMainfest)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One clean-up tick over `range(0)` bundles of which 10 are loaded and still needed.
void BM_ABLoaderCleanTick(benchmark::State& state) {
    static PackedProject project;
    project.makeCurrent();
    lumenkite::ABLoader loader;
    const int bundles = static_cast<int>(state.range(0));
    auto archive = lk::writeZipArchive(
        {{"lumenkite-bundle.json",
          R"({"format":"lumenkite-bundle","version":1,"name":"x","assets":[]})"}});
    for (int b = 0; b < bundles; ++b) {
        lumenkite::AbEntity entity;
        entity.mName = bundleFileName(b);
        entity.mPath = AssetUtility::AssetBundleInputPath() + entity.mName;
        if (b % (bundles / 10) == 0) {
            entity.mAbAsset = lk::AssetBundle::loadFromMemory(*archive, entity.mName);
            entity.mRef = 1; // a dependant is loaded: the tick must keep it
        }
        loader.mAbDic.add(std::move(entity));
    }
    for (auto _ : state) {
        loader.Clean();
    }
    // This loader's loaded bundles only: other benchmarks' bundles may be open as well.
    int loaded = 0;
    for (const auto& entity : loader.mAbDic) {
        loaded += entity->IsLoaded() ? 1 : 0;
    }
    state.counters["loaded"] = loaded;
    loader.Dispose();
}
BENCHMARK(BM_ABLoaderCleanTick)->Arg(200)->Arg(2000)->Arg(20000);

} // namespace
