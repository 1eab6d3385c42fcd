// The catalog update against a real nginx on the loopback: content published with
// `pack --catalog --server-dir`, checked and downloaded by AssetUpdater, loaded by the next run.

#include "common/NginxServer.h"
#include "common/TempFolder.h"
#include "engine/addressable/AddressableSystem.h"
#include "engine/assets/TextAsset.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/ResourceClasses.h"
#include "resources/addressable/AddressableSetup.h"
#include "resources/loaders/AddressableLoader.h"
#include "resources/pack/BundleBuilder.h"
#include "resources/pack/CatalogBuilder.h"
#include "resources/pack/ServerFolder.h"
#include "update/AssetUpdater.h"
#include "update/UpdateClasses.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;
using lk::test::NginxServer;
using lk::test::TempFolder;

// Each file lies in a folder that makes up one remote bundle, so changing one text changes exactly
// one bundle.
const char* const kA = "Assets/AssetBundle/Remote/A/a.txt";
const char* const kB = "Assets/AssetBundle/Remote/B/b.txt";
const char* const kC = "Assets/AssetBundle/Remote/C/c.txt";

// Plays both the publisher and the installed application. publish() packs the project folder into
// www, which nginx serves; startRun() makes a system that keeps its downloads in the user folder;
// check(), download() and load() then act on that system. The order matters: publish before
// startRun, startRun before the rest, and check before download, because the download works on
// what the last check found. Publishing again followed by startRun stands for a user who starts
// the old application after new content has come out.
class AssetUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (NginxServer::program().empty()) {
            // The skip leaves SetUp before anything is made. TearDown still runs, and finds system
            // empty.
            GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs nginx-light)";
        }
        lk::registerEngineClasses();
        registerResourceClasses();
        registerUpdateClasses();
        lk::app::Application::setCurrent(&app);
        app.setUserDataFolder(user.path());
        write("ProjectSettings/project.json", R"({"name": "fixture", "bundles": [
          {"name": "scripts", "include": ["Assets/LuaScripts/"]},
          {"name": "a", "include": ["Assets/AssetBundle/Remote/A/"], "remote": true},
          {"name": "b", "include": ["Assets/AssetBundle/Remote/B/"], "remote": true},
          {"name": "c", "include": ["Assets/AssetBundle/Remote/C/"], "remote": true}]})");
        write("Assets/LuaScripts/MainLogic.lua", "-- entry");
        write(kA, "a version 1");
        write(kB, "b version 1");
        write(kC, "c version 1");
        // Held in an optional so that nginx starts only once it is known to be installed and the
        // test goes ahead.
        server.emplace(www.path());
        // These are static and outlive a test, so the result of an earlier check must not carry
        // over into this one.
        AssetUpdater::mAssetKeys.reset();
        AssetUpdater::mDownloadSize = 0;
    }
    void TearDown() override {
        // The system was made from app, so it is destroyed while app is still the current
        // application.
        system.reset();
        lk::app::Application::setCurrent(nullptr);
    }

    void write(const std::string& relative, const std::string& text) {
        // A failed ASSERT only returns from this helper: the failure is recorded, but the calling
        // test goes on.
        ASSERT_TRUE(lk::fs::writeFileAtomic(project.path() / relative, text));
    }
    // Packs the project and lays out the server folder; gives each bundle's size by file name.
    // The packaged catalog stays as the first publication left it: the installed application.
    std::map<std::string, std::uintmax_t> publish() {
        pack::PackOptions options;
        options.install = false;
        options.catalog = true;
        options.withServer = true;
        auto report = pack::pack(options);
        EXPECT_TRUE(report) << report.error();
        auto served = pack::writeServerFolder(report->build, www.path(), "Android",
                                              pack::catalogServerFiles(report->catalogText));
        EXPECT_TRUE(served) << served.error();
        const fs::path packaged = project.path() / "StreamingAssets/aa/Android/catalog.json";
        // Packing overwrites the packaged catalog. The first text is remembered and put back after
        // each later publication, so that the server has version 2 while the application still
        // ships version 1. Without this the new run would start from the new catalog and find no
        // update.
        if (installedCatalog.empty()) {
            installedCatalog = report->catalogText;
        } else {
            EXPECT_TRUE(lk::fs::writeFileAtomic(packaged, installedCatalog));
        }
        std::map<std::string, std::uintmax_t> sizes;
        for (const pack::BuiltBundle& bundle : report->build.bundles) {
            sizes[bundle.bundleName] = bundle.size;
        }
        return sizes;
    }
    // A new run of the application: a new system on the same folders.
    void startRun() {
        // The old system goes first, so two systems do not work on the same cache folder at once.
        system.reset();
        system = makeAddressableSystem(app, server->url(""));
        // Only the plain pointer is handed over; the system member remains the owner.
        lk::addressable::AddressableSystem::setCurrent(system.get());
    }
    // Runs frames until `done` holds (at most `limit`); gives the frames run.
    int framesUntil(const std::function<bool()>& done, int limit = 100) {
        int n = 0;
        // The condition is tested before each step, so one that already holds costs 0 frames. The
        // limit turns a request that gets no answer into a failed test instead of an endless loop.
        while (!done() && n < limit) {
            player.step();
            ++n;
        }
        return n;
    }
    struct Check {
        // Neither default is an expected result, since success gives code 0 and sizes start at 0.
        // A check without an answer therefore cannot pass as a good one.
        std::int32_t code = -1;
        std::int64_t bytes = -1;
    };
    Check check() {
        std::optional<Check> result;
        AssetUpdater::CheckUpdate([&](std::int32_t code, std::int64_t bytes) {
            result = Check{code, bytes};
        });
        // The answer comes through the callback, so frames are run until it has filled result.
        framesUntil([&] { return result.has_value(); });
        EXPECT_TRUE(result) << logs.dump();
        return result.value_or(Check{});
    }
    // The progress values of a download, one per frame it ran.
    std::vector<float> download(int* framesRun = nullptr) {
        std::vector<float> values;
        AssetUpdater::DownloadUpdate([&](float p) { values.push_back(p); });
        // Ends at the first value of 1 or more. When there is nothing to download the callback is
        // not called, so this runs all 100 frames and returns an empty list.
        int n = framesUntil([&] { return !values.empty() && values.back() >= 1.0f; });
        if (framesRun) {
            *framesRun = n;
        }
        return values;
    }
    std::string load(const char* path) {
        AddressableLoader loader;
        loader.Init();
        framesUntil([&] { return loader.IsInit(); });
        auto asset = loader.LoadAsset<lk::TextAsset>(path);
        // A failed load gives "(none)", which differs from the texts the tests expect and reads
        // well in a failure message.
        return asset ? std::string(asset->text()) : std::string("(none)");
    }
    static std::string bundle(const char* name) { return AssetUtility::BundleNameFormat(name); }

    lk::log::Capture logs;
    // The folders are declared before app and server, which use their paths, and are therefore
    // destroyed after them.
    TempFolder project;
    TempFolder user;
    TempFolder www;
    lk::app::Application app{project.path(), lk::app::Platform::Android,
                             [](const char*) -> const char* { return nullptr; }};
    std::optional<NginxServer> server;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.1)};
    std::unique_ptr<lk::addressable::AddressableSystem> system;
    std::string installedCatalog;
};

TEST_F(AssetUpdaterTest, VersionTwoDownloadsExactlyTheChangedBundlesAndTheNextRunLoadsThem) {
    std::map<std::string, std::uintmax_t> v1 = publish();
    startRun();
    // Nothing is cached yet: the three remote bundles are to be downloaded.
    Check first = check();
    EXPECT_EQ(first.code, 0);
    // The scripts bundle is not marked remote, so it is not part of the sum.
    EXPECT_EQ(first.bytes,
              static_cast<std::int64_t>(v1[bundle("a")] + v1[bundle("b")] + v1[bundle("c")]));
    int frames = 0;
    std::vector<float> progress = download(&frames);
    // One call per frame the download ran, up to the frame that found it done: the three bundles
    // finish in three frames (one each), and the fourth frame sees the download done.
    ASSERT_EQ(progress.size(), static_cast<std::size_t>(frames));
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_LT(progress[2], 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(load(kA), "a version 1");

    // C is left alone, so its bundle stays the same and the cached file can be used again.
    write(kA, "a version 2, longer");
    write(kB, "b version 2");
    std::map<std::string, std::uintmax_t> v2 = publish();
    startRun();
    Check second = check();
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.bytes, static_cast<std::int64_t>(v2[bundle("a")] + v2[bundle("b")]))
        << "only the changed bundles are downloaded";
    // Two bundles instead of three, but still one progress value for each frame that ran.
    progress = download(&frames);
    EXPECT_EQ(progress.size(), static_cast<std::size_t>(frames));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    startRun(); // the next run reads the downloaded catalog and loads the new content
    EXPECT_EQ(load(kA), "a version 2, longer");
    EXPECT_EQ(load(kB), "b version 2");
    // C was not downloaded again; this text comes from the first run's download.
    EXPECT_EQ(load(kC), "c version 1");
    // The log names the catalog in the user folder, which shows that this run did not start from
    // the packaged one.
    EXPECT_TRUE(logs.contains(lk::log::Level::Info,
                              (user.path() / "addressable/catalogs/Android.json").string()))
        << logs.dump();
    EXPECT_EQ(check().bytes, 0); // up to date
}

// The new version of A arrives damaged. The download has to reject it by its content and leave the
// version 1 file in the cache.
TEST_F(AssetUpdaterTest, ACorruptedDownloadIsRefusedAndTheCachedVersionKept) {
    publish();
    startRun();
    check();
    download();
    write(kA, "a version 2");
    std::map<std::string, std::uintmax_t> v2 = publish();
    // The server's file is damaged, its size unchanged.
    const fs::path served = www.path() / "Android" / bundle("a");
    auto bytes = lk::fs::readFile(served);
    ASSERT_TRUE(bytes);
    std::string damaged = *bytes;
    // XOR with a nonzero value is sure to change the byte while the length stays the same, so
    // comparing sizes could not find the damage.
    damaged[damaged.size() / 2] ^= 0x5a;
    ASSERT_TRUE(lk::fs::writeFileAtomic(served, damaged));

    startRun();
    // The check works from the catalog, so it reports the full size of the new bundle and does not
    // notice the damaged file.
    EXPECT_EQ(check().bytes, static_cast<std::int64_t>(v2[bundle("a")]));
    download();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "does not match the catalog")) << logs.dump();
    const fs::path cached = user.path() / "addressable/Cache" / bundle("a");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(cached)) {
        files.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(files.size(), 1u) << "only the version 1 file: no damaged or partial file";
    auto kept = lk::fs::readFile(cached / files[0]);
    ASSERT_TRUE(kept);
    // A cached file is named after the MD5 of its content. Hashing it again proves the kept file
    // whole; damaged bytes stored under the version 2 name would fail here.
    EXPECT_EQ(lk::text::md5Hex(*kept), files[0]);
}

TEST_F(AssetUpdaterTest, EveryCheckMakesAHostAndNothingToDownloadCallsNoCallback) {
    publish();
    startRun();
    check();
    download();
    // Checks again in the same run: the finished download already counts, without a restart.
    Check upToDate = check();
    EXPECT_EQ(upToDate.code, 0);
    EXPECT_EQ(upToDate.bytes, 0);
    int hosts = 0;
    for (lk::SceneObject* root : player.scenes().activeScene()->rootObjects()) {
        hosts += root->name() == "AssetUpdater" ? 1 : 0;
    }
    EXPECT_EQ(hosts, 2); // one per check; the download ran on the first check's host
    int calls = 0;
    AssetUpdater::DownloadUpdate([&](float) { ++calls; });
    // The condition does not become true, so exactly 5 frames run and a late callback would have
    // time to show up.
    framesUntil([] { return false; }, 5);
    EXPECT_EQ(calls, 0);
}

TEST_F(AssetUpdaterTest, AFailedCatalogCheckIsReportedWithItsCode) {
    publish();
    startRun();
    // Stopped after the system is made but before the check, so the request for the catalog hash
    // is what fails.
    server->stop();
    Check failed = check();
    // A failure arrives through the same callback as a success, with its own code and a size of 0.
    EXPECT_EQ(failed.code, static_cast<std::int32_t>(ErrorCode::checkCatalogFailed));
    EXPECT_EQ(failed.bytes, 0);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "AssetUpdater: the check for catalog updates failed: the catalog "
                              "hash could not be fetched from"))
        << logs.dump();
    int calls = 0;
    // The failed check left nothing to download, so this call stays silent, just as when
    // everything is up to date.
    AssetUpdater::DownloadUpdate([&](float) { ++calls; });
    framesUntil([] { return false; }, 3);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace lumenkite
