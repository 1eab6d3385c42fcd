/*
 * Tests ABLoader on bundles that pack builds in a temporary project and installs in a temporary
 * user folder. A load looks up the asset's bundle in the manifest, has the files verified against
 * Version.xml, and opens the bundle with its dependencies, which are counted in AbEntity::mRef.
 * Clean unloads uncounted bundles tick by tick, CheckAsyn delivers finished asynchronous loads
 * after a player step, and Dispose closes everything at once. Many tests change the installed
 * files and then use a new loader, because the manifest is read on a loader's first load.
 */
#include "engine/assets/RecordAsset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/bundle/ZipWriter.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/Manifest.h"
#include "resources/ResourceClasses.h"
#include "resources/loaders/ABLoader.h"
#include "resources/loaders/BundleVerifier.h"
#include "resources/pack/BundleBuilder.h"
#include "support/RunningApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace lumenkite {
namespace {

// Each bundle takes its assets from one folder, so the folder in a path decides which bundle the
// asset ends up in.
const char* const kLayout = R"({"name": "fixture", "bundles": [
  {"name": "tables", "include": ["Assets/AssetBundle/TableConfige/"]},
  {"name": "art", "include": ["Assets/Art/Shared/"]},
  {"name": "ui", "include": ["Assets/AssetBundle/Atlas/"]},
  {"name": "prefabs", "include": ["Assets/AssetBundle/Prefabs/"]}
]})";

const char* const kTable = "Assets/AssetBundle/TableConfige/Item.json";
const char* const kAtlas = "Assets/AssetBundle/Atlas/ui.spriteatlas";
const char* const kPrefab = "Assets/AssetBundle/Prefabs/Tower.template";

// The result is both the installed file's name and the bundle's key in mAbDic, so tests can use
// the short layout names.
std::string bundle(const char* layoutName) {
    return AssetUtility::BundleNameFormat(layoutName);
}

// Bundles built by `pack` and installed in the per-user bundle folder: "ui" (an atlas) depends
// on "art" (its picture); "prefabs" (a template using the atlas) on "art" and "ui".
class ABLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        lk::registerEngineClasses();
        registerResourceClasses();
        auto picture = lk::fs::readFile(LK_SOURCE_DIR
                                        "/tests/engine/data/asset_project/Assets/Art/UI/pic.png");
        ASSERT_TRUE(picture) << picture.error();
        write("ProjectSettings/project.json", kLayout);
        write(kTable, R"([{"ID":1}])");
        write("Assets/Art/Shared/icon.png", *picture);
        write(kAtlas, R"({"format":"lumenkite-atlas","version":1,"pictures":[
                 {"path":"Assets/Art/Shared/icon.png","sprites":[]}]})");
        write(kPrefab, R"({"format":"lumenkite-template","version":1,"objects":[
                 {"name":"Tower","components":[]}],
                 "uses":"Assets/AssetBundle/Atlas/ui.spriteatlas"})");
        // pack is passed no path and works on the project set up by `running`, so the layout and
        // assets have to be on disk by now.
        auto report = pack::pack({});
        ASSERT_TRUE(report) << report.error();
    }

    // A failed ASSERT returns from this helper alone, and its caller goes on. During SetUp such a
    // failure still keeps the test body from running.
    void write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(lk::fs::writeFileAtomic(project.path() / relative, text));
    }
    // Installs `bytes` as the bundle, with its MD5 in the folder's Version.xml, as an install
    // or a content update does.
    void writeInstalled(const std::string& bundleName, const std::string& bytes) {
        // File and record disagree until the record is saved below, so no load may come in
        // between.
        tamper(bundleName, bytes);
        const std::string record =
            AssetUtility::AssetBundleInputPath() + std::string(AssetUtility::VersionFileName);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(record.c_str()));
        // The element name has to be spelled exactly as in the record. With another spelling
        // pugixml gives a null node, and the changes below would be lost without an error.
        pugi::xml_node root = document.child("AseetBundle");
        pugi::xml_node item =
            root.find_child_by_attribute("BundleItem", "Name", bundleName.c_str());
        // A bundle new to the record gets an item with an empty Hash, filled in below. An item
        // that exists must already have the attribute, since pugixml ignores an assignment to a
        // missing one.
        if (!item) {
            item = root.append_child("BundleItem");
            item.append_attribute("Name") = bundleName.c_str();
            item.append_attribute("Hash");
        }
        item.attribute("Hash") = lk::text::md5Hex(bytes).c_str();
        std::ostringstream out;
        document.save(out);
        ASSERT_TRUE(lk::fs::writeFileAtomic(record, out.str()));
    }
    // Replaces the installed bundle's bytes behind the record's back.
    void tamper(const std::string& bundleName, const std::string& bytes) {
        ASSERT_TRUE(
            lk::fs::writeFileAtomic(AssetUtility::AssetBundleInputPath() + bundleName, bytes));
    }
    // Replaces the installed manifest bundle with one holding `manifest`.
    void installManifest(const Manifest& manifest) {
        // The index and the archive entry both use ManifestSavePath, so the asset that the index
        // lists is the one the archive holds.
        nlohmann::json index = {{"format", "lumenkite-bundle"},
                                {"version", 1},
                                {"name", AssetUtility::ManifestBundleName()},
                                {"assets", {AssetUtility::ManifestSavePath}}};
        auto zip = lk::writeZipArchive(
            {{"lumenkite-bundle.json", index.dump()},
             {std::string(AssetUtility::ManifestSavePath), lk::writeRecordAsset(manifest)}});
        ASSERT_TRUE(zip) << zip.error();
        // Records the new MD5 as well; otherwise the manifest bundle would be refused before its
        // content is looked at.
        writeInstalled(AssetUtility::ManifestBundleName(), *zip);
    }

    // Needs a manifest that has been read, because mAbDic is empty before the first load. An
    // unknown name fails the test but yields an empty entity, so that a chained check such as
    // entity("ui").mRef does not follow a null pointer.
    AbEntity& entity(const char* layoutName) {
        AbEntity* found = loader.mAbDic.find(bundle(layoutName));
        EXPECT_NE(found, nullptr) << layoutName;
        static AbEntity none;
        return found ? *found : none;
    }

    // Members are built in this order and destroyed in reverse. `running` takes the paths of both
    // folders, so they come first; the loader comes last and is gone before the player, the log
    // capture and the folders.
    test::TempFolder project;
    test::TempFolder user;
    test::RunningApp running{project.path(), lk::app::Platform::Android, user.path()};
    lk::log::Capture logs;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
    ABLoader loader;
};

TEST_F(ABLoaderTest, InitOpensNothingAndTheFirstLoadReadsTheManifest) {
    loader.Init();
    // This notice and the timings below are logged at Error level although nothing failed, so the
    // test looks for them there.
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "ABLoader Init"));
    EXPECT_TRUE(loader.mAbDic.empty());
    EXPECT_TRUE(lk::AssetBundle::allLoadedAssetBundles().empty());

    auto table = loader.LoadAsset<lk::TextAsset>(kTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(), R"([{"ID":1}])");
    // Reading the manifest makes an entry for each of the four bundles, opened or not; the number
    // of open bundles stays at 1.
    EXPECT_EQ(loader.mAbDic.size(), 4u);
    EXPECT_EQ(loader.mResDic.at(kPrefab), bundle("prefabs"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "abload time: "));
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "loadAsset time: "));
    EXPECT_EQ(lk::AssetBundle::allLoadedAssetBundles().size(), 1u)
        << "the manifest bundle is closed again";
    EXPECT_EQ(loader.LoadAsset<lk::SpriteAtlas>(kTable), nullptr) << "not an atlas: none";
}

TEST_F(ABLoaderTest, DependenciesAreCountedAndUnloadedOverCleanUpTicks) {
    ASSERT_NE(loader.LoadAsset<lk::SpriteAtlas>(kAtlas), nullptr);
    EXPECT_TRUE(entity("ui").IsLoaded());
    EXPECT_TRUE(entity("art").IsLoaded());
    // mRef counts loads made on behalf of bundles that depend on this one, not loads of its own
    // assets. The atlas load therefore gives "art" 1 and leaves "ui" at 0.
    EXPECT_EQ(entity("art").mRef, 1);
    EXPECT_EQ(entity("ui").mRef, 0);

    loader.Clean(); // "art" comes before "ui" in the pass: it waits for the next tick
    EXPECT_FALSE(entity("ui").IsLoaded());
    EXPECT_TRUE(entity("art").IsLoaded());
    // Unloading "ui" gave back its one count: 1 - 1 = 0.
    EXPECT_EQ(entity("art").mRef, 0);
    loader.Clean();
    EXPECT_FALSE(entity("art").IsLoaded());

    // Two loads before a tick: one unload of "ui" leaves "art" one count.
    ASSERT_NE(loader.LoadAsset<lk::SpriteAtlas>(kAtlas), nullptr);
    ASSERT_NE(loader.LoadAsset<lk::SpriteAtlas>(kAtlas), nullptr);
    // The second load counts "art" again although "ui" was already open: 1 + 1 = 2.
    EXPECT_EQ(entity("art").mRef, 2);
    loader.Clean();
    loader.Clean();
    EXPECT_FALSE(entity("ui").IsLoaded());
    EXPECT_TRUE(entity("art").IsLoaded()) << "still counted by the second load";
    EXPECT_EQ(entity("art").mRef, 1);

    // Transitive dependencies come from the manifest: the template needs the atlas's picture.
    auto tower = loader.LoadAsset<lk::ObjectTemplate>(kPrefab);
    ASSERT_NE(tower, nullptr);
    // "ui" was closed above and starts again from 0, so the template brings it to 1. "art" still
    // had 1 from the earlier loads and goes to 2.
    EXPECT_EQ(entity("ui").mRef, 1);
    EXPECT_EQ(entity("art").mRef, 2);
}

TEST_F(ABLoaderTest, AsynchronousLoadsHaveTheirOwnKeysAndCallbacks) {
    std::vector<std::shared_ptr<lk::Asset>> received;
    auto collect = [&](std::shared_ptr<lk::Asset> a) { received.push_back(std::move(a)); };
    // Asks for a TextAsset at an atlas path on purpose. LoadAsset gives null when the type does
    // not fit, while the asynchronous load hands over what it finds.
    loader.LoadAssetAsyn<lk::TextAsset>(kAtlas, collect);
    loader.LoadAssetAsyn<lk::TextAsset>(kAtlas, collect);
    EXPECT_EQ(entity("art").mRef, 2);
    ASSERT_EQ(loader.mLoadingResDic.size(), 2u);
    // Keys are running numbers, not paths, so two requests for the same asset stay apart and each
    // keeps its callback.
    EXPECT_TRUE(loader.mLoadingResDic.contains("1"));
    EXPECT_TRUE(loader.mLoadingResDic.contains("2"));
    // No loaded bundle depends on "ui", so its count would not hold it; the two pending requests
    // have to.
    loader.Clean();
    EXPECT_TRUE(entity("ui").IsLoaded()) << "kept while assets are still loading from it";
    loader.CheckAsyn();
    EXPECT_TRUE(received.empty());

    // The loads complete during a player step, and the next CheckAsyn hands them over and removes
    // their entries.
    player.step();
    loader.CheckAsyn();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0], nullptr) << "T plays no part: the callback gets the atlas";
    EXPECT_EQ(received[0], received[1]);
    EXPECT_TRUE(loader.mLoadingResDic.empty());
    player.step();
    loader.CheckAsyn();
    loader.Dispose();
    EXPECT_EQ(received.size(), 2u) << "each callback exactly once";
}

TEST_F(ABLoaderTest, UnknownPathsAndBrokenFilesGiveNone) {
    EXPECT_EQ(loader.LoadAsset<lk::TextAsset>("Assets/AssetBundle/Nowhere.json"), nullptr);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "count find this asset name: Assets/AssetBundle/Nowhere.json"));
    bool called = false;
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/AssetBundle/Nowhere.json",
                                        [&](std::shared_ptr<lk::Asset>) { called = true; });
    // An unknown path is given up before a request is stored, so CheckAsyn has nothing left to
    // wait for.
    EXPECT_TRUE(loader.mLoadingResDic.empty());

    auto good = lk::fs::readFile(AssetUtility::AssetBundleInputPath() + bundle("tables"));
    ASSERT_TRUE(good);
    // Half an archive and plain text. writeInstalled records the MD5 of these very bytes, so
    // verification passes and it is the opening that fails.
    for (const std::string& bytes : {good->substr(0, good->size() / 2), std::string("not a zip")}) {
        // Closes what is open, so that the load below has to go to the new file.
        loader.Dispose();
        writeInstalled(bundle("tables"), bytes);
        EXPECT_EQ(loader.LoadAsset<lk::TextAsset>(kTable), nullptr);
        loader.LoadAssetAsyn<lk::TextAsset>(kTable, [&](std::shared_ptr<lk::Asset> a) {
            called = true;
            EXPECT_EQ(a, nullptr);
        });
        player.step();
        loader.CheckAsyn();
        EXPECT_TRUE(called) << "a bundle that cannot be opened still answers, with none";
        // Cleared so that the second round must see a callback of its own.
        called = false;
    }
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, bundle("tables")));
}

TEST_F(ABLoaderTest, UntrustworthyManifestsAreRefusedWithTheirProblems) {
    struct Case {
        const char* what;
        std::vector<Manifest::Bundle> bundles;
        const char* problem;
    };
    Manifest::Bundle a{"a.bundle", "", {{kTable}}, {}};
    // Builds an entry that is ordinary apart from its name. Appended to the bundle folder's path,
    // the names used below would lead out of that folder or into a subfolder.
    auto named = [](const char* name) { return Manifest::Bundle{name, "", {{kTable}}, {}}; };
    for (const Case& c : {
             Case{"twice", {a, a}, "listed more than once"},
             Case{"unnamed", {a, Manifest::Bundle{}}, "bundle 1 has no name"},
             // Opened the level out of the bundle folder, or /etc/passwd, before.
             Case{"up", {named("../../x")}, "bundle \"../../x\" is not a plain bundle file name"},
             Case{"deep", {named("../../../../../../etc/passwd")}, "not a plain bundle file name"},
             Case{"absolute", {named("/etc/passwd")}, "not a plain bundle file name"},
             Case{"folder", {named("sub/a.bundle")}, "not a plain bundle file name"},
         }) {
        Manifest manifest;
        manifest.mBundles = c.bundles;
        installManifest(manifest);
        // A new loader for each case, so that its first load reads the manifest just installed.
        ABLoader fresh;
        EXPECT_EQ(fresh.LoadAsset<lk::TextAsset>(kTable), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(lk::log::Level::Error, c.problem)) << c.what << logs.dump();
        // A refused manifest is dropped as a whole: the valid entry `a` in the first two cases is
        // not kept either.
        EXPECT_TRUE(fresh.mAbDic.empty()) << c.what;
    }

    std::filesystem::remove(AssetUtility::AssetBundleInputPath() +
                            AssetUtility::ManifestBundleName());
    // Without a manifest no path is mapped to a bundle, so the load ends like one for an unknown
    // path.
    ABLoader without;
    EXPECT_EQ(without.LoadAsset<lk::TextAsset>(kTable), nullptr);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "count find this asset name: "));
}

TEST_F(ABLoaderTest, InstalledBundlesAreVerifiedAgainstTheirRecordOnceAfterEachChange) {
    const std::string file = AssetUtility::AssetBundleInputPath() + bundle("tables");
    auto good = lk::fs::readFile(file);
    ASSERT_TRUE(good);
    // The verifier belongs to the folder and not to a loader, so its count also covers the loaders
    // created further down.
    BundleVerifier& verifier = BundleVerifier::forFolder(AssetUtility::AssetBundleInputPath());
    ASSERT_NE(loader.LoadAsset<lk::TextAsset>(kTable), nullptr) << logs.dump();
    const std::uint64_t hashed = verifier.hashesComputed();
    EXPECT_EQ(hashed, 2u) << "the manifest bundle and tables";
    for (int i = 0; i < 2; ++i) { // reopened after a clean-up, and by a loader of a later run
        loader.Clean();
        ABLoader later;
        ASSERT_NE(later.LoadAsset<lk::TextAsset>(kTable), nullptr) << logs.dump();
        later.Dispose();
    }
    EXPECT_EQ(verifier.hashesComputed(), hashed) << "verified files are not hashed again";
    loader.Dispose();

    std::string changed = *good;
    // XOR with 0x20 flips one bit, so the byte is sure to differ from what was there, which
    // writing a fixed value would not ensure.
    changed[changed.size() / 2] ^= 0x20; // same size, other bytes: loaded silently before
    tamper(bundle("tables"), changed);
    ABLoader fresh;
    EXPECT_EQ(fresh.LoadAsset<lk::TextAsset>(kTable), nullptr);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "Asset bundle '" + file + "' is refused: the bundle " + file +
                                  " has the MD5 " + lk::text::md5Hex(changed) +
                                  ", but its record in Version.xml says " +
                                  lk::text::md5Hex(*good)))
        << logs.dump();
    // A refused bundle must not leave an asynchronous caller waiting: the callback still comes,
    // with null.
    bool called = false;
    fresh.LoadAssetAsyn<lk::TextAsset>(kTable, [&](std::shared_ptr<lk::Asset> a) {
        called = true;
        EXPECT_EQ(a, nullptr);
    });
    player.step();
    fresh.CheckAsyn();
    EXPECT_TRUE(called);
    fresh.Dispose();

    // Puts back the original bytes and their record. The load that follows shows that the earlier
    // refusal is not held against the file.
    writeInstalled(bundle("tables"), *good); // reinstalled
    ABLoader updated;
    EXPECT_NE(updated.LoadAsset<lk::TextAsset>(kTable), nullptr) << logs.dump();
    updated.Dispose();

    // With no record there is nothing to compare with, and the bundle is refused even though its
    // bytes are the original ones.
    std::filesystem::remove(AssetUtility::AssetBundleInputPath() +
                            std::string(AssetUtility::VersionFileName));
    ABLoader unrecorded;
    EXPECT_EQ(unrecorded.LoadAsset<lk::TextAsset>(kTable), nullptr);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "so no bundle can be verified"))
        << logs.dump();
}

// Manifests of older builds may name a dependency that no longer exists, or loop: the name is
// skipped and the loop does no harm (only direct dependencies are opened), both with a warning.
TEST_F(ABLoaderTest, UnknownDependenciesAndCyclesLoadWithAWarning) {
    Manifest manifest;
    // The missing name stands first, so skipping it must not end the walk before "art" is reached.
    // "art" names "tables" in return, which closes the loop.
    manifest.mBundles = {
        Manifest::Bundle{bundle("tables"), "", {{kTable}}, {"gone.bundle", bundle("art")}},
        Manifest::Bundle{bundle("art"), "", {}, {bundle("tables")}},
    };
    installManifest(manifest);
    ABLoader fresh;
    std::shared_ptr<lk::TextAsset> table = fresh.LoadAsset<lk::TextAsset>(kTable);
    ASSERT_NE(table, nullptr) << logs.dump();
    EXPECT_EQ(table->text(), R"([{"ID":1}])");
    for (const std::string& fault :
         {std::string("depends on \"gone.bundle\", which does not exist"),
          "dependency cycle: " + bundle("tables") + " -> " + bundle("art") + " -> " +
              bundle("tables")}) {
        EXPECT_TRUE(logs.contains(lk::log::Level::Warning, fault)) << fault << logs.dump();
    }
    // Unlike a duplicate or a bad name, these problems leave the manifest in use, so they must not
    // be reported as errors.
    EXPECT_FALSE(logs.contains(lk::log::Level::Error, "cannot be used")) << logs.dump();
    AbEntity* art = fresh.mAbDic.find(bundle("art"));
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->IsLoaded());
    // Counted once, for "tables". Opening "art" did not go on to its own dependency, or "tables"
    // would hold a count too and the two would keep each other loaded.
    EXPECT_EQ(art->mRef, 1);
    EXPECT_EQ(fresh.mAbDic.find("gone.bundle"), nullptr);

    // The loop keeps nothing loaded for ever: two clean-up ticks unload both bundles.
    fresh.Clean();
    // "tables" has no count and goes in the first tick, which takes "art" from 1 to 0; "art"
    // follows in the second tick at the latest.
    fresh.Clean();
    // Entries stay in mAbDic after an unload, so this lookup succeeds and the `art` pointer taken
    // earlier still holds.
    EXPECT_FALSE(fresh.mAbDic.find(bundle("tables"))->IsLoaded());
    EXPECT_FALSE(art->IsLoaded());

    bool called = false;
    fresh.LoadAssetAsyn<lk::TextAsset>(
        kTable, [&](std::shared_ptr<lk::Asset> a) { called = a != nullptr; });
    player.step();
    fresh.CheckAsyn();
    EXPECT_TRUE(called) << "the bundles reopen for a later request";
}

TEST_F(ABLoaderTest, DisposeUnloadsEverythingAndLaterLoadsReopen) {
    auto table = loader.LoadAsset<lk::TextAsset>(kTable);
    ASSERT_NE(loader.LoadAsset<lk::SpriteAtlas>(kAtlas), nullptr);
    // "art" has a count of 1 from the atlas load, which would make Clean wait for another tick.
    // Dispose ignores the counts, closes the bundles and sets the counts to 0.
    loader.Dispose();
    for (const char* name : {"tables", "ui", "art"}) {
        EXPECT_FALSE(entity(name).IsLoaded()) << name;
        EXPECT_EQ(entity(name).mRef, 0) << name;
    }
    EXPECT_EQ(table->text(), R"([{"ID":1}])") << "assets taken stay usable";
    // A loader with nothing open must accept another Dispose and further ticks, and still be able
    // to load afterwards.
    loader.Dispose();
    loader.Clean();
    loader.CheckAsyn();
    EXPECT_NE(loader.LoadAsset<lk::TextAsset>(kTable), nullptr);
    EXPECT_TRUE(entity("tables").IsLoaded());
}

} // namespace
} // namespace lumenkite
