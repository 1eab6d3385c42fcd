/*
 * Builds and packs a small project in temporary folders, then reads the results back from disk.
 * The fixture writes the project files and a layout of four bundles; buildBundles makes the bundle
 * files and a manifest, while pack also writes the packaged folder with its version record and,
 * unless told otherwise, installs a copy in the user folder. Tests compare file bytes, hashes,
 * dependencies and messages. One test feeds in broken projects, and the last checks the zip reader
 * and writer without a project.
 */
#include "engine/assets/RecordAsset.h"
#include "engine/bundle/BundleContent.h"
#include "engine/filesystem/FileIO.h"
#include "resources/AssetUtility.h"
#include "resources/Manifest.h"
#include "resources/ResourceClasses.h"
#include "resources/pack/BundleBuilder.h"
#include "resources/pack/ZipArchive.h"
#include "support/RunningApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The order matters: tests reach bundles by position, with "ui" at 2 and "prefabs" at 3, and
// dependency lists follow it as well. An include ending in a slash takes a folder, one without
// takes a single file.
const char* const kLayout = R"({"name": "fixture", "bundles": [
  {"name": "tables", "include": ["Assets/AssetBundle/TableConfige/"]},
  {"name": "art", "include": ["Assets/Art/Shared/"], "compression": "None"},
  {"name": "ui", "include": ["Assets/AssetBundle/Atlas/", "Assets/Art/UI/btn.png"],
   "compression": "LZ4"},
  {"name": "prefabs", "include": ["Assets/AssetBundle/Prefabs/"]}
]})";

// A small project: a table, an atlas whose pictures lie in its own bundle and in "art", and a
// template that refers to the table, a UI picture and a file no bundle packs.
class PackTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of the refusal test to put changed files back, so it
    // must stay repeatable. It overwrites the files it knows and removes nothing else.
    void SetUp() override {
        registerResourceClasses();
        write("ProjectSettings/project.json", kLayout);
        write("Assets/AssetBundle/TableConfige/Item.json", R"([{"ID":1}])");
        write("Assets/AssetBundle/TableConfige/.keep", "");
        write("Assets/Art/Shared/icon.png", "icon-bytes");
        write("Assets/Art/UI/btn.png", "btn-bytes");
        write("Assets/Art/UI/unpacked.png", "not in a bundle");
        write("Assets/AssetBundle/Atlas/ui.spriteatlas",
              R"({"format":"lumenkite-atlas","version":1,"pictures":[
                 {"path":"Assets/Art/UI/btn.png","sprites":[]},
                 {"path":"Assets/Art/Shared/icon.png","sprites":[]}]})");
        // The template refers to assets through plain fields and through a list. The unpacked
        // picture and the bare text "Assets" are there to show that a string matching no packed
        // file adds no dependency.
        write("Assets/AssetBundle/Prefabs/Tower.template",
              R"({"format":"lumenkite-template","version":1,"objects":[{"name":"Tower",
                 "components":[{"type":"Image","fields":{"sprite":"Assets/Art/UI/btn.png",
                 "table":["Assets/AssetBundle/TableConfige/Item.json"],
                 "other":"Assets/Art/UI/unpacked.png","note":"Assets",
                 "atlas":"Assets/AssetBundle/Atlas/ui.spriteatlas"}}]}]})");
    }

    // A failed ASSERT returns from this helper alone, so the calling test is marked as failed but
    // goes on.
    void write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(lk::fs::writeFileAtomic(project.path() / relative, text));
    }

    // The bytes of a bundle built into `built`.
    std::string bytesOf(const pack::BuiltBundle& bundle) {
        // An unreadable file comes back as empty text and shows up as a mismatch in the caller. It
        // reads from `built`, so it suits buildBundles(built.path()) and not what pack writes
        // elsewhere.
        return lk::fs::readFile(built.path() / bundle.bundleName).valueOr("");
    }

    // Unpacks a bundle into a map by entry name, which drops the entry order. If the zip can't be
    // read, the failure is recorded and the map stays empty, so a later at() throws.
    std::map<std::string, std::string> entriesOf(const pack::BuiltBundle& bundle) {
        auto entries = pack::readZip(bytesOf(bundle));
        EXPECT_TRUE(entries) << (entries ? "" : entries.error());
        std::map<std::string, std::string> byName;
        if (entries) {
            for (pack::ZipEntry& e : *entries) {
                byName[e.name] = std::move(e.bytes);
            }
        }
        return byName;
    }

    test::TempFolder project;
    test::TempFolder user;
    test::TempFolder built; // where buildBundles writes
    // Declared after the folders because its initialiser uses their paths. Members are destroyed
    // in reverse, so the app goes before the folders do.
    test::RunningApp running{project.path(), lk::app::Platform::Android, user.path()};
};

// The default options also copy the result into the user folder; a test that wants the packaged
// output alone passes these.
pack::PackOptions noInstall() {
    pack::PackOptions options;
    options.install = false;
    return options;
}

// The manifest stores formatted file names, so a layout name such as "tables" has to become
// "tables.bundle" before it is compared or looked up.
std::string name(const char* layoutName) {
    return AssetUtility::BundleNameFormat(layoutName);
}

// Follows references from file content to bundles. The atlas in "ui" names btn.png, which is its
// own, and icon.png, which is in "art", leaving one dependency. The template names a table and two
// files in "ui", and "ui" brings in "art", so "prefabs" depends on three. They are listed in
// layout order, not in the order they were found.
TEST_F(PackTest, BuildsBundlesWithTheirDependencies) {
    auto build = pack::buildBundles(built.path());
    ASSERT_TRUE(build) << build.error();
    const Manifest& manifest = *build->manifest;
    EXPECT_THAT(manifest.GetAllAssetBundles(),
                ElementsAre(name("tables"), name("art"), name("ui"), name("prefabs")));
    // The atlas's own picture is in its own bundle: no dependency on itself.
    EXPECT_THAT(*manifest.GetAllDependencies(name("ui")), ElementsAre(name("art")));
    // Dependencies of dependencies are listed too: the template's atlas needs "art".
    EXPECT_THAT(*manifest.GetAllDependencies(name("prefabs")),
                ElementsAre(name("tables"), name("art"), name("ui")));
    EXPECT_THAT(*manifest.GetAllDependencies(name("tables")), IsEmpty());
    EXPECT_THAT(*manifest.GetAllAssets(name("tables")),
                ElementsAre("Assets/AssetBundle/TableConfige/Item.json")); // .keep left out
    EXPECT_EQ(manifest.GetBundleByAssetName("Assets/Art/UI/unpacked.png"), nullptr);
    ASSERT_NE(manifest.GetBundleByAssetName("Assets/Art/UI/btn.png"), nullptr);
    EXPECT_EQ(manifest.GetBundleByAssetName("Assets/Art/UI/btn.png")->bundleName, name("ui"));

    // Four bundles from the layout and the manifest's own bundle at the end.
    ASSERT_EQ(build->bundles.size(), 5u);
    const pack::BuiltBundle& ui = build->bundles[2];
    auto entries = entriesOf(ui);
    EXPECT_EQ(entries.at("Assets/Art/UI/btn.png"), "btn-bytes");
    // ordered_json keeps the keys in file order, so the dump compares their order too. btn.png is
    // listed first although the layout names the Atlas folder before it.
    auto index = nlohmann::ordered_json::parse(entries.at("lumenkite-bundle.json"));
    EXPECT_EQ(index.dump(), R"({"format":"lumenkite-bundle","version":1,"name":")" + name("ui") +
                                R"(","assets":["Assets/Art/UI/btn.png",)"
                                R"("Assets/AssetBundle/Atlas/ui.spriteatlas"]})");
    // Stops before the fifth bundle. That one contains the manifest, so its own hash can't be
    // written inside it. For the others the hash is the MD5 of the whole bundle file, not of the
    // assets in it.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string bytes = bytesOf(build->bundles[i]);
        EXPECT_EQ(manifest.mBundles[i].hash,
                  AssetUtility::BytesFormatToMD5(std::as_bytes(std::span(bytes))));
        EXPECT_EQ(build->bundles[i].size, bytes.size());
    }
}

// Takes the manifest the way a reader would, out of the last bundle's zip, and compares it with
// the one in memory.
TEST_F(PackTest, ManifestBundleHoldsTheStoredManifest) {
    auto build = pack::buildBundles(built.path());
    ASSERT_TRUE(build) << build.error();
    const pack::BuiltBundle& last = build->bundles.back();
    EXPECT_EQ(last.bundleName, AssetUtility::ManifestBundleName());
    auto entries = entriesOf(last);
    ASSERT_EQ(entries.size(), 2u);
    auto stored = lk::readRecordAsset(entries.at("Assets/AssetBundle/Manifest.asset"),
                                      "Assets/AssetBundle/Manifest.asset");
    ASSERT_TRUE(stored) << stored.error();
    // Reading gives a general record; the cast yields null if the stored type is anything but a
    // Manifest, which the next check catches.
    auto manifest = std::dynamic_pointer_cast<Manifest>(*stored);
    ASSERT_NE(manifest, nullptr);
    // Read back, the index is rebuilt without anyone asking.
    ASSERT_NE(manifest->GetBundleByAssetName("Assets/AssetBundle/Prefabs/Tower.template"), nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(), build->manifest->GetAllAssetBundles());
    // Position 3 is "prefabs", the bundle with the longest dependency list, so it would show a
    // lost or reordered entry best.
    EXPECT_EQ(manifest->mBundles[3].hash, build->manifest->mBundles[3].hash);
    EXPECT_EQ(manifest->mBundles[3].depends, build->manifest->mBundles[3].depends);
}

// Rebuilds the expected text by hand from the report, so the record must match to the byte: line
// ends are CR LF, no line break follows the closing tag, and the element is spelled AseetBundle.
// The manifest's bundle gets a line as well, since it is in the same list.
TEST_F(PackTest, VersionRecordListsEveryBundle) {
    auto report = pack::pack({});
    ASSERT_TRUE(report) << report.error();
    auto text = lk::fs::readFile(AssetUtility::VersionOutputPath());
    ASSERT_TRUE(text) << text.error();
    std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle>\r\n";
    for (const pack::BuiltBundle& b : report->build.bundles) {
        expected += "    <BundleItem Name=\"" + b.bundleName + "\" Hash=\"" + b.hash +
                    "\" Size=\"" + std::to_string(b.size) + "\" />\r\n";
    }
    expected += "</AseetBundle>";
    EXPECT_EQ(*text, expected);
    // Installed as a device's first start would find it.
    EXPECT_EQ(lk::fs::readFile(AssetUtility::VersionInputPath()).valueOr(""), *text);
    for (const pack::BuiltBundle& b : report->build.bundles) {
        const std::string packaged =
            lk::fs::readFile(AssetUtility::AssetBundleOutPutPath() + b.bundleName).valueOr("");
        // Comes before the comparison with the installed copy. Two files that can't be read would
        // both be empty and compare equal, but an empty file does not have the expected hash.
        EXPECT_EQ(AssetUtility::BytesFormatToMD5(std::as_bytes(std::span(packaged))), b.hash);
        EXPECT_EQ(lk::fs::readFile(AssetUtility::AssetBundleInputPath() + b.bundleName).valueOr(""),
                  packaged);
    }
}

TEST_F(PackTest, RebuildIsByteIdenticalAndRemovesStaleBundles) {
    ASSERT_TRUE(pack::pack(noInstall()));
    std::map<std::string, std::string> first;
    // A directory iterator gives no fixed order; the map sorts by file name, which makes the two
    // runs comparable.
    for (const fs::directory_entry& e :
         fs::directory_iterator(AssetUtility::AssetBundleOutPutPath())) {
        first[e.path().filename().string()] = lk::fs::readFile(e.path()).valueOr("");
    }
    // Put where pack writes for Android, as if left by an earlier layout. The second run must
    // report it as removed, and the comparison of the two maps fails if it is still there.
    write("StreamingAssets/AssetBundle/Android/old.bundle", "stale");
    auto again = pack::pack(noInstall());
    ASSERT_TRUE(again) << again.error();
    EXPECT_THAT(again->removed, ElementsAre("old.bundle"));
    std::map<std::string, std::string> second;
    for (const fs::directory_entry& e :
         fs::directory_iterator(AssetUtility::AssetBundleOutPutPath())) {
        second[e.path().filename().string()] = lk::fs::readFile(e.path()).valueOr("");
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 7u); // five bundles, Version.xml and PackInfo.json
    // With install off, the user folder must not even get the directory.
    EXPECT_FALSE(fs::exists(user.path() / "AssetBundle"));
}

// Each row overwrites one project file and expects pack to fail with a message containing the
// given text, before any output folder exists.
TEST_F(PackTest, RefusesBadContentAndWritesNothing) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        const char* message;
    };
    // In the cycle row the atlas shows pictures from the second bundle, while the second bundle
    // holds the template that refers to the atlas, so each needs the other. In the first row
    // btn.png is taken twice, once through its folder and once by its own name.
    const std::vector<Case> table = {
        {"file in two bundles", "ProjectSettings/project.json",
         R"({"bundles":[{"name":"a","include":["Assets/Art/UI/"]},
                        {"name":"b","include":["Assets/Art/UI/btn.png"]}]})",
         R"("Assets/Art/UI/btn.png" is listed by two bundles, "a" and "b")"},
        {"cycle", "ProjectSettings/project.json",
         R"({"bundles":[{"name":"atlas","include":["Assets/AssetBundle/Atlas/"]},
                        {"name":"pictures","include":["Assets/Art/","Assets/AssetBundle/Prefabs/"]}]})",
         "dependency cycle: atlas.bundle -> pictures.bundle -> atlas.bundle"},
        {"escaping include", "ProjectSettings/project.json",
         R"({"bundles":[{"name":"a","include":["Assets/../ProjectSettings/"]}]})",
         R"(the include "Assets/../ProjectSettings/" must not contain "." or ".." parts)"},
        {"missing include", "ProjectSettings/project.json",
         R"({"bundles":[{"name":"a","include":["Assets/Nowhere/"]}]})",
         R"("Assets/Nowhere/" names no folder)"},
        {"bad compression", "ProjectSettings/project.json",
         R"({"bundles":[{"name":"a","include":["Assets/Art/"],"compression":"zip"}]})",
         R"("compression" must be "LZMA", "LZ4" or "None")"},
        {"no layout", "ProjectSettings/project.json", R"({"name":"x"})", "has no bundle layout"},
        {"malformed atlas", "Assets/AssetBundle/Atlas/ui.spriteatlas",
         "{\"pictures\":", "Assets/AssetBundle/Atlas/ui.spriteatlas: not well-formed JSON"},
        // Last: the big file would stay in the project for the cases after it.
        {"asset larger than the loader takes", "Assets/Art/Shared/huge.png", "",
         "Assets/Art/Shared/huge.png is 260 MiB, more than the loader takes for one asset (256 "
         "MiB)"},
    };
    for (const Case& c : table) {
        // Undoes the previous row's change before this one's is made, so a row fails for its own
        // reason.
        SetUp();
        write(c.file, c.text);
        if (c.file.ends_with("huge.png")) {
            // Sparse: its size without its bytes. Packed with exit 0 before, then refused.
            fs::resize_file(project.path() / c.file, lk::kMaxBundleEntryBytes + (4 << 20));
        }
        auto report = pack::pack({});
        // Must stop the test, because the next line reads the error, which a successful report
        // does not have.
        ASSERT_FALSE(report) << c.what;
        EXPECT_THAT(report.error(), HasSubstr(c.message)) << c.what;
        EXPECT_FALSE(fs::exists(project.path() / "StreamingAssets")) << c.what;
        EXPECT_FALSE(fs::exists(user.path() / "AssetBundle")) << c.what;
    }
}

// Writes the same entries with four methods and expects names, bytes and order back. The entries
// cover a long repetitive text, bytes that include a zero, and an empty file. The explicit length
// 3 is needed, as a string made from the bare literal would end at its leading zero.
TEST(PackZip, CompressionMethodsRoundTrip) {
    const std::vector<pack::ZipEntry> entries = {
        {"a.txt", std::string(5000, 'a')}, {"dir/b.bin", std::string("\0\1\2", 3)}, {"empty", ""}};
    for (pack::ZipMethod method : {pack::ZipMethod::Store, pack::ZipMethod::DeflateFast,
                                   pack::ZipMethod::DeflateBest, pack::ZipMethod::Xz}) {
        auto bytes = pack::writeZip(entries, method);
        ASSERT_TRUE(bytes) << bytes.error();
        auto back = pack::readZip(*bytes);
        ASSERT_TRUE(back) << back.error();
        ASSERT_EQ(back->size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ((*back)[i].name, entries[i].name);
            EXPECT_EQ((*back)[i].bytes, entries[i].bytes);
        }
    }
    // Bytes that are no archive must give an error and not an empty list of entries.
    EXPECT_FALSE(pack::readZip("not a zip"));
}

} // namespace
} // namespace lumenkite
