/*
 * Base fixture for tests that load through the addressable system. SetUp registers the classes,
 * writes the sources into a temporary project and packs them, and starts the system last, since it
 * runs on the packed result. startSystem may be called again to replace the running system, as
 * editCatalog does once it has rewritten the catalog. Tests then move time on with frames().
 */
#pragma once
// A small content project packed with `pack --catalog`, running on the simulated clock with its
// addressable system set up as the host does: a table, a script and an object template in three
// local bundles ("tables", "scripts", "prefabs").

#include "engine/addressable/AddressableSystem.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/ResourceClasses.h"
#include "resources/addressable/AddressableSetup.h"
#include "resources/pack/BundleBuilder.h"
#include "support/RunningApp.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace lumenkite::test {

// These three paths lie below the include folders of the bundles in SetUp's project.json; change
// both together, or an asset drops out of its bundle.
inline constexpr const char* kTablePath = "Assets/AssetBundle/TableConfige/Item.json";
inline constexpr const char* kScriptPath = "Assets/LuaScripts/MainLogic.lua";
inline constexpr const char* kPrefabPath = "Assets/AssetBundle/Prefabs/Tower.template";

class AddressableProject : public ::testing::Test {
protected:
    void SetUp() override {
        lk::registerEngineClasses();
        registerResourceClasses();
        write("ProjectSettings/project.json", R"({"name": "fixture", "bundles": [
          {"name": "tables", "include": ["Assets/AssetBundle/TableConfige/"]},
          {"name": "scripts", "include": ["Assets/LuaScripts/"]},
          {"name": "prefabs", "include": ["Assets/AssetBundle/Prefabs/"]}]})");
        write(kTablePath, R"([{"ID":1}])");
        write(kScriptPath, "print('hello')");
        write(kPrefabPath, R"({"format":"lumenkite-template","version":1,"objects":[
                 {"name":"Tower","components":[]}]})");
        pack::PackOptions options;
        options.install = false;
        options.catalog = true;
        auto report = pack::pack(options);
        // A failed ASSERT leaves SetUp here, so no system is started on an incomplete pack.
        ASSERT_TRUE(report) << report.error();
        startSystem();
    }
    // Runs before the members are destroyed, so the system is no longer current when it goes.
    void TearDown() override { lk::addressable::AddressableSystem::setCurrent(nullptr); }

    void write(const std::string& relative, const std::string& text) {
        // A failed ASSERT returns from this helper alone; the caller carries on with the test
        // marked as failed.
        ASSERT_TRUE(lk::fs::writeFileAtomic(project.path() / relative, text));
    }
    std::filesystem::path catalogFile() const {
        // The "Android" folder goes with the platform given to `running` below.
        return project.path() / "StreamingAssets" / "aa" / "Android" / "catalog.json";
    }
    // Replaces every `from` of the packaged catalog with `to`, and starts a new system on it.
    void editCatalog(const std::string& from, const std::string& to) {
        auto text = lk::fs::readFile(catalogFile());
        ASSERT_TRUE(text);
        // The search resumes behind the inserted text, so a `to` that contains `from` is not
        // replaced again. `from` must not be empty, as an empty string matches everywhere.
        for (std::size_t at = text->find(from); at != std::string::npos;
             at = text->find(from, at + to.size())) {
            text->replace(at, from.size(), to);
        }
        write("StreamingAssets/aa/Android/catalog.json", *text);
        startSystem();
    }
    void startSystem() {
        system = makeAddressableSystem(running.app(), contentServer);
        lk::addressable::AddressableSystem::setCurrent(system.get());
    }
    void frames(int n) { player.run(n); }

    lk::log::Capture logs;
    TempFolder project;
    TempFolder user;
    // Needs both folders already built, so it has to stay declared after them.
    RunningApp running{project.path(), lk::app::Platform::Android, user.path()};
    std::string contentServer;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.1)};
    // Declared last and so destroyed first, while the application it was made for still exists.
    std::unique_ptr<lk::addressable::AddressableSystem> system;
};

} // namespace lumenkite::test
