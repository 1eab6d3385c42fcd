/*
 * Builds bundles as zip archives, in memory or in a temporary folder, and checks how AssetBundle
 * opens them, loads assets from them and lets them go. A bundle is opened first, assets are then
 * taken by their full asset path, and the flag given to unload decides whether the taken objects
 * are destroyed or stay usable. Loaded bundles are known across the whole process: an atlas can
 * find its picture in another bundle, and a file cannot be loaded again while it is in use. The
 * base fixture therefore unloads them all after each test. Asynchronous calls complete when a
 * frame runs.
 */
#include "../assets/TestSettings.h"
#include "BundleFixture.h"
#include "engine/assets/RecordAsset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/serialize/ObjectTemplate.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

// A failed read is reported with its path and gives an empty string, so the failed result is not
// dereferenced and the test can go on.
std::string fixture(const std::string& assetPath) {
    Result<std::string> bytes = fs::readFile(test::assetProject() + "/" + assetPath);
    EXPECT_TRUE(bytes) << assetPath;
    return bytes ? *bytes : std::string();
}

// Entry names of the common bundle. The picture's path is also written out as a literal in the
// settings text and in the calls that read its bytes, so a change to kPicture has to be made there
// too.
const char* kAtlas = "Assets/AssetBundle/Atlas/ui_common.spriteatlas";
const char* kPicture = "Assets/Art/UI/pic.png";
const char* kTable = "Assets/AssetBundle/Tables/waves.csv";
const char* kSettings = "Assets/AssetBundle/Settings.asset";
const char* kTemplate = "Assets/AssetBundle/Thing.template";

std::string atlasText() {
    AtlasDescriptor d;
    // The rect {0, 0, 2, 1} is two pixels wide and one high. The tests depend on that size when
    // they read pixel (1, 0) and count the sprite's bytes.
    d.pictures.push_back({kPicture, {{"btn", {0, 0, 2, 1}, {0.5f, 0.5f}}}});
    return writeAtlasDescriptor(d);
}

// The order of the entries matters: bundleBytes lists them as given, and allAssetNames is expected
// to return that order. `compression` applies to the five assets, while the list entry that
// bundleBytes appends uses Deflate whatever is passed. The atlas and the settings both refer to
// the picture, so the bundle can resolve its references by itself.
std::string commonBundle(ZipCompression compression = ZipCompression::Deflate) {
    return test::bundleBytes(
        "ui_common", {{kAtlas, atlasText(), compression},
                      {kPicture, fixture("Assets/Art/UI/pic.png"), compression},
                      {kTable, "wave,count\n1,3\n", compression},
                      {kSettings,
                       R"({"format":"lumenkite-asset","version":1,"type":"TestSettings",
                           "fields":{"waves":[4],"icon":"Assets/Art/UI/pic.png"}})",
                       compression},
                      {kTemplate, fixture("Assets/Resources/prefab/thing.template"), compression}});
}

class AssetBundleTest : public test::BundleTest {
protected:
    void SetUp() override { test::registerTestAssetClasses(); }
};

TEST_F(AssetBundleTest, OpensAndLoadsEveryKindByAssetPathWithEachCompression) {
    for (ZipCompression c : {ZipCompression::Store, ZipCompression::Deflate, ZipCompression::Xz}) {
        // A method that is not supported is skipped, not counted as a failure.
        if (!zipCompressionSupported(c)) {
            continue;
        }
        auto bundle = AssetBundle::loadFromFile(write("common.bundle", commonBundle(c)));
        ASSERT_TRUE(bundle) << logs.dump();
        EXPECT_EQ(bundle->bundleName(), "ui_common");
        EXPECT_EQ(bundle->allAssetNames(),
                  (std::vector<std::string>{kAtlas, kPicture, kTable, kSettings, kTemplate}));
        EXPECT_TRUE(bundle->contains(kTable));
        // The list is an entry of the archive but does not count as an asset.
        EXPECT_FALSE(bundle->contains("lumenkite-bundle.json"));
        EXPECT_FALSE(bundle->contains("Assets/Other.txt"));

        auto atlas = bundle->loadAsset<SpriteAtlas>(kAtlas);
        ASSERT_TRUE(atlas);
        ASSERT_TRUE(atlas->sprite("btn"));
        // The second pixel from the left is opaque green, which shows that the sprite was cut from
        // the real picture.
        EXPECT_EQ(atlas->sprite("btn")->pixel(1, 0), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
        auto table = bundle->loadAsset<TextAsset>(kTable);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->text(), "wave,count\n1,3\n");
        auto settings = bundle->loadAsset<test::TestSettings>(kSettings);
        ASSERT_TRUE(settings);
        // The one wave in the text is 4, so the load hook ran for an asset from a bundle too.
        EXPECT_EQ(settings->totalWaves, 4);
        EXPECT_EQ(settings->icon, bundle->loadAsset(kPicture)); // the bundle's own, cached
        EXPECT_TRUE(bundle->loadAsset<ObjectTemplate>(kTemplate));

        EXPECT_EQ(bundle->loadAsset(kTable), table);               // taken once
        EXPECT_EQ(bundle->loadAsset<Sprite>(kTable), nullptr);     // not of the wanted class
        EXPECT_EQ(bundle->loadAsset("Assets/Other.txt"), nullptr); // not in the bundle
        // The next round writes and loads the same file name, which would be refused while this
        // bundle is still loaded.
        bundle->unload(true);
        EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
    }
}

TEST_F(AssetBundleTest, AtlasPicturesComeFromAnotherLoadedBundle) {
    // The picture is in `art` alone, and the atlas bundle merely names it. Both bundles have to be
    // loaded before the atlas is taken, or the reference has nothing to resolve to.
    auto pictures = AssetBundle::loadFromMemory(
        test::bundleBytes("art", {{kPicture, fixture("Assets/Art/UI/pic.png")}}), "art");
    auto atlases =
        AssetBundle::loadFromMemory(test::bundleBytes("atlas", {{kAtlas, atlasText()}}), "atlas");
    ASSERT_TRUE(pictures && atlases);
    auto atlas = atlases->loadAsset<SpriteAtlas>(kAtlas);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->sprite("btn"));
    // The dependency is recorded as the picture's asset path, without the bundle it came from.
    EXPECT_EQ(atlas->dependencies(), std::vector<std::string>{kPicture});
}

TEST_F(AssetBundleTest, UnloadWithItsObjectsDestroysWhatWasTaken) {
    std::filesystem::path file = write("common.bundle", commonBundle());
    auto bundle = AssetBundle::loadFromFile(file);
    ASSERT_TRUE(bundle);
    auto table = bundle->loadAsset<TextAsset>(kTable);
    auto atlas = bundle->loadAsset<SpriteAtlas>(kAtlas);
    ASSERT_TRUE(table && atlas);
    bundle->unload(true);

    EXPECT_FALSE(bundle->isLoaded());
    // The test's own pointers keep the C++ objects alive, so they can still be asked, but they are
    // marked as destroying and their content is gone.
    EXPECT_TRUE(table->isDestroying());
    EXPECT_TRUE(table->bytes().empty());
    EXPECT_EQ(atlas->sprite("btn"), nullptr);
    EXPECT_TRUE(AssetBundle::allLoadedAssetBundles().empty());
    EXPECT_TRUE(bundle->allAssetNames().empty());
    // An unloaded bundle answers with null and an error, so the object may still be called after
    // unload.
    EXPECT_EQ(bundle->loadAsset(kTable), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "is unloaded")) << logs.dump();

    auto again = AssetBundle::loadFromFile(file); // the file may be loaded again
    ASSERT_TRUE(again);
    auto fresh = again->loadAsset<TextAsset>(kTable);
    ASSERT_TRUE(fresh);
    // The old table is still held here, so its address cannot have been reused and the comparison
    // proves that a new object was made.
    EXPECT_NE(fresh, table);
    EXPECT_EQ(fresh->text(), "wave,count\n1,3\n");
}

TEST_F(AssetBundleTest, UnloadKeepingItsObjectsLeavesThemUsable) {
    auto bundle = AssetBundle::loadFromMemory(commonBundle(), "common");
    ASSERT_TRUE(bundle);
    auto table = bundle->loadAsset<TextAsset>(kTable);
    auto atlas = bundle->loadAsset<SpriteAtlas>(kAtlas);
    bundle->unload(false);
    EXPECT_FALSE(table->isDestroying());
    EXPECT_EQ(table->text(), "wave,count\n1,3\n");
    ASSERT_TRUE(atlas->sprite("btn"));
    // Two pixels of four bytes each, 2 * 4 = 8: the sprite keeps its pixels after the bundle is
    // gone.
    EXPECT_EQ(atlas->sprite("btn")->pixels().size(), 8u);
    EXPECT_TRUE(AssetBundle::allLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, TheSameFileCannotBeLoadedTwiceAtOnce) {
    std::filesystem::path file = write("common.bundle", commonBundle());
    auto first = AssetBundle::loadFromFile(file);
    ASSERT_TRUE(first);
    // This spelling comes down to the same file once '.' and '..' are removed from the text. The
    // folder `sub` is not created, so the check has to recognise the path without walking through
    // it.
    std::filesystem::path otherSpelling = folder / "." / "sub" / ".." / "common.bundle";
    for (const std::filesystem::path& f : {file, otherSpelling}) {
        log::Capture local;
        EXPECT_EQ(AssetBundle::loadFromFile(f), nullptr);
        EXPECT_EQ(local.count(log::Level::Error), 1u) << local.dump();
        EXPECT_TRUE(local.contains(log::Level::Error, "already loaded")) << local.dump();
    }
    // The asynchronous call is refused too, but the caller still gets a request, which completes
    // with a null bundle.
    auto async = AssetBundle::loadFromFileAsync(file);
    frames(1);
    ASSERT_TRUE(async->isDone());
    EXPECT_EQ(async->assetBundle(), nullptr);
    EXPECT_EQ(AssetBundle::allLoadedAssetBundles(),
              std::vector<std::shared_ptr<AssetBundle>>{first});
    // Unloading frees the file for a new load even when the taken objects are kept.
    first->unload(false);
    EXPECT_TRUE(AssetBundle::loadFromFile(file));
}

TEST_F(AssetBundleTest, AsyncOpenAndLoadCompleteOnTheNextFrame) {
    std::filesystem::path file = write("common.bundle", commonBundle());
    auto open = AssetBundle::loadFromFileAsync(file);
    EXPECT_FALSE(open->isDone());
    EXPECT_EQ(AssetBundle::loadFromFile(file), nullptr); // still opening: refused as well
    // The refused second load must not disturb the pending one, which still delivers its bundle.
    frames(1);
    ASSERT_TRUE(open->isDone());
    std::shared_ptr<AssetBundle> bundle = open->assetBundle();
    ASSERT_TRUE(bundle) << logs.dump();
    EXPECT_EQ(bundle->bundleName(), "ui_common");

    auto atlas = bundle->loadAssetAsync(kAtlas, SpriteAtlas::staticClass());
    // A wrong class and an unknown path are not refused in the call: their requests complete with
    // the others and hold null.
    auto wrongClass = bundle->loadAssetAsync(kTable, Sprite::staticClass());
    auto missing = bundle->loadAssetAsync("Assets/none.txt");
    EXPECT_FALSE(atlas->isDone());
    EXPECT_EQ(atlas->asset(), nullptr);
    frames(1);
    ASSERT_TRUE(atlas->isDone() && wrongClass->isDone() && missing->isDone());
    ASSERT_TRUE(atlas->assetAs<SpriteAtlas>());
    EXPECT_TRUE(atlas->assetAs<SpriteAtlas>()->sprite("btn"));
    // The asynchronous result went into the bundle's cache, so a synchronous load returns the same
    // object.
    EXPECT_EQ(bundle->loadAsset(kAtlas), atlas->asset());
    EXPECT_EQ(wrongClass->asset(), nullptr);
    EXPECT_EQ(missing->asset(), nullptr);

    // The bundle is unloaded between the request and its frame. The request still completes, with
    // null and a logged error, so nobody waits on it forever.
    auto late = bundle->loadAssetAsync(kTable);
    bundle->unload(true);
    frames(1);
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->asset(), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "unloaded before the load finished"))
        << logs.dump();
}

// Each broken bundle is refused as a whole: null and one error naming the file.
TEST_F(AssetBundleTest, BrokenBundlesGiveNullAndOneClearError) {
    std::string good = commonBundle();
    // Writes the entries exactly as given. Unlike bundleBytes it adds no list, which lets a case
    // leave the list out or spoil it.
    auto zip = [](std::vector<ZipEntry> entries) {
        Result<std::string> bytes = writeZipArchive(entries);
        EXPECT_TRUE(bytes);
        return bytes ? *bytes : std::string();
    };
    // The list in this archive is well formed and empty, so the entry's name is the one thing to
    // object to.
    auto withEntry = [&](const std::string& name) {
        return zip({{name, "x"}, {"lumenkite-bundle.json", test::bundleList("b", {})}});
    };
    struct Case {
        const char* file;
        std::string bytes; // empty: the file is not written
        const char* reason;
    };
    // Cutting the archive in half loses the zip directory, which stands at the end. The two '..'
    // cases differ in place: a check of the start of the name alone would miss the inner one. The
    // last case lists an asset that has no entry.
    const std::vector<Case> cases = {
        {"missing.bundle", "", "no such file"},
        {"truncated.bundle", good.substr(0, good.size() / 2), "zip archive"},
        {"text.bundle", "just some text, not an archive", "zip archive"},
        {"nolist.bundle", zip({{"Assets/a.txt", "a"}}), "no \"lumenkite-bundle.json\" entry"},
        {"dotdot.bundle", withEntry("../x"), "'..'"},
        {"inner_dotdot.bundle", withEntry("Assets/../../x"), "'..'"},
        {"absolute.bundle", withEntry("/abs"), "absolute"},
        {"backslash.bundle", withEntry("a\\b"), "backslash"},
        {"badlist.bundle", zip({{"lumenkite-bundle.json", "{"}}), "JSON"},
        {"wrongformat.bundle",
         zip({{"lumenkite-bundle.json", R"({"format":"x","version":1,"name":"b","assets":[]})"}}),
         "\"format\""},
        {"unlisted.bundle",
         zip({{"lumenkite-bundle.json", test::bundleList("b", {"Assets/a.txt"})}}),
         "'Assets/a.txt' is not stored"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = folder / c.file;
        if (!c.bytes.empty()) {
            file = write(c.file, c.bytes);
        }
        // A new capture for each case, so the count of one error cannot include messages from the
        // case before.
        log::Capture local;
        EXPECT_EQ(AssetBundle::loadFromFile(file), nullptr) << c.file;
        EXPECT_EQ(local.count(log::Level::Error), 1u) << c.file << "\n" << local.dump();
        EXPECT_TRUE(local.contains(log::Level::Error, file.string())) << local.dump();
        EXPECT_TRUE(local.contains(log::Level::Error, c.reason)) << c.file << "\n" << local.dump();
    }
    EXPECT_TRUE(AssetBundle::allLoadedAssetBundles().empty());

    // The loop left this file in the folder. The asynchronous way has to end the same: a completed
    // request, a null bundle and a single error.
    log::Capture local;
    auto async = AssetBundle::loadFromFileAsync(folder / "text.bundle");
    frames(1);
    EXPECT_TRUE(async->isDone());
    EXPECT_EQ(async->assetBundle(), nullptr);
    EXPECT_EQ(local.count(log::Level::Error), 1u) << local.dump();
    EXPECT_TRUE(AssetBundle::loadFromFile(folder / "absolute.bundle") == nullptr);
}

TEST_F(AssetBundleTest, DamagedEntriesAndSelfReferencesFailAlone) {
    // Store keeps the text unchanged in the archive, so the search below can find it there; a
    // compressed entry would not show it.
    std::string bytes =
        test::bundleBytes("b", {{"Assets/a.txt", "abcdefghijklmnop", ZipCompression::Store},
                                {"Assets/self.spriteatlas",
                                 R"({"format":"lumenkite-atlas","version":1,"pictures":[{"path":
                   "Assets/self.spriteatlas","sprites":[{"name":"s","rect":[0,0,1,1]}]}]})"}});
    std::size_t at = bytes.find("abcdefghijklmnop");
    ASSERT_NE(at, std::string::npos);
    // The content becomes "abcXefghijklmnop" at the same length. The archive's structure stays
    // intact, so the bundle opens and the damage shows when this entry is loaded.
    bytes[at + 3] = 'X'; // the stored content no longer matches its checksum
    auto bundle = AssetBundle::loadFromMemory(bytes, "damaged");
    ASSERT_TRUE(bundle) << logs.dump();
    EXPECT_EQ(bundle->loadAsset("Assets/a.txt"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Assets/a.txt")) << logs.dump();

    auto atlas = bundle->loadAsset<SpriteAtlas>("Assets/self.spriteatlas");
    // The atlas itself loads, but its one picture entry is the atlas again. That reference is
    // refused, which leaves it without sprites and logs the chain.
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->sprites().empty());
    EXPECT_TRUE(logs.contains(log::Level::Error,
                              "refers to itself through Assets/self.spriteatlas -> "
                              "Assets/self.spriteatlas"))
        << logs.dump();
}

} // namespace
} // namespace lk
