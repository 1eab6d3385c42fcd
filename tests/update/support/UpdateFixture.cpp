/*
 * Builds a small project into bundles, publishes them to a server folder and runs the updater
 * against it inside the test process, frame by frame. Published and installed bundles are both
 * read from a Version.xml into a name-to-hash set, so a test can compare them directly; the
 * installed side is also checked file by file. The current application, content address, retry
 * policy and loader flag outlive a single test, so setup and teardown bring them to a known state.
 */
#include "support/UpdateFixture.h"

#include "core/SystemClasses.h"
#include "engine/filesystem/FileIO.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/text/Md5.h"
#include "resources/loaders/ABLoader.h"
#include "resources/pack/BundleBuilder.h"
#include "resources/pack/ServerFolder.h"
#include "update/ContentServer.h"
#include "update/VersionDocument.h"

#include <chrono>
#include <random>
#include <thread>

namespace lumenkite::test {

void UpdateTest::SetUp() {
    project = temp.path() / "project";
    www = temp.path() / "www";
    user = temp.path() / "user";
    writeProject();
    app = std::make_unique<lk::app::Application>(project, lk::app::Platform::Android);
    app->setUserDataFolder(user);
    lk::app::Application::setCurrent(app.get());
    lk::registerEngineClasses();
    registerSystemClasses();
    // Three retries make at most 4 attempts. Even if each stalled for 5 s, that is about 20 s,
    // inside the 30 s limit in update().
    ABUpdater::Policy = {.retries = 3,
                         .firstBackoff = std::chrono::milliseconds(20),
                         .maxBackoff = std::chrono::milliseconds(100),
                         .stallTimeout = std::chrono::seconds(5)};
    // A test may set this to hold an update back until the next start; left set, it would do the
    // same to later tests in this process.
    ABLoader::BundleFolderRead = false;
}

// Runs before the fixture's members are destroyed, so the pointer is cleared while `app` still
// exists. It also runs when a derived SetUp skips early, so nothing here may rely on `app` being
// set.
void UpdateTest::TearDown() {
    lk::app::Application::setCurrent(nullptr);
    ContentServer::Address.reset();
    ABUpdater::Policy = {};
}

void UpdateTest::writeProject(int seed, const std::string& table) {
    // ASSERT_TRUE returns from this lambda only: a failed write fails the test, but the later
    // writes still run.
    auto write = [&](const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(lk::fs::writeFileAtomic(project / path, bytes));
    };
    write("ProjectSettings/project.json", R"({"name": "update-test", "scenes": ["Start"],
        "bundles": [
          {"name": "tables", "include": ["Assets/AssetBundle/TableConfige/"]},
          {"name": "levels", "include": ["Assets/AssetBundle/LevelData/"]},
          {"name": "big", "include": ["Assets/AssetBundle/Big/"], "compression": "None"}]})");
    write("Assets/AssetBundle/TableConfige/Item.json", table);
    write("Assets/AssetBundle/LevelData/200/1.json", R"({"mLevelId": 1})");
    // Stored uncompressed: big enough (1.5 MiB) that a download can be cut in the middle.
    std::mt19937 random(static_cast<unsigned>(seed));
    // The generator's sequence is fixed by the standard, so the same seed gives the same blob, and
    // a new `table` alone leaves the big bundle unchanged.
    std::string blob(1536 * 1024, '\0');
    for (char& c : blob) {
        c = static_cast<char>(random() & 0xff);
    }
    write("Assets/AssetBundle/Big/blob.bytes", blob);
}

BundleSet UpdateTest::publish() {
    // A fresh build folder every time: what a server gets is exactly this build.
    const fs::path built = temp.path() / ("build" + std::to_string(++builds_));
    auto build = pack::buildBundles(built);
    EXPECT_TRUE(build) << (build ? "" : build.error());
    if (!build) {
        return {};
    }
    auto served = pack::writeServerFolder(*build, www, "Android");
    EXPECT_TRUE(served) << (served ? "" : served.error());
    auto record = version::load(serverFolder() / "Version.xml");
    EXPECT_TRUE(record);
    return record ? version::hashes(**record) : BundleSet{};
}

UpdateTest::Run UpdateTest::update(const std::string& address,
                                   const std::function<void(ABUpdater&)>& eachFrame) {
    ContentServer::Address = address;
    lk::Player player;
    lk::SceneObject* holder = lk::SceneObject::create("ContentUpdate");
    ABUpdater* updater = holder->addComponent<ABUpdater>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!updater->finished() && std::chrono::steady_clock::now() < deadline) {
        player.step();
        // Called after the step, including the one that finishes the update, so a callback sees
        // the state that frame left.
        if (eachFrame) {
            eachFrame(*updater);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(updater->finished()) << "the update did not end within 30 s\n" << logs.dump();
    return {updater->outcome(), updater->failure(), updater->downloadedCount(),
            updater->shiftedCount(), updater->mCurUpLoadSize};
}

// Checks both directions, from record to file and from file to record. Failures are not fatal, so
// one call reports every mismatch; an unreadable record gives an empty set.
BundleSet checkedSet(const fs::path& live) {
    BundleSet set;
    auto record = version::load(live / "Version.xml");
    if (!record) {
        ADD_FAILURE() << record.error();
        return set;
    }
    set = version::hashes(**record);
    for (const auto& [name, hash] : set) {
        auto bytes = lk::fs::readFile(live / name);
        EXPECT_TRUE(bytes) << name << " is listed but missing";
        if (bytes) {
            EXPECT_EQ(lk::text::md5Hex(*bytes), hash) << name << " does not match its record";
        }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(live, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names ending in .bundle must be listed; others, such as Version.xml itself, pass.
        EXPECT_TRUE(!name.ends_with(".bundle") || set.contains(name))
            << name << " is in the folder but not in its record";
    }
    return set;
}

BundleSet UpdateTest::installedSet() const {
    return checkedSet(liveFolder());
}

} // namespace lumenkite::test
