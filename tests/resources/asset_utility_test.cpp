/*
 * Pins down how AssetUtility turns asset paths, text and the running platform into formatted
 * paths, MD5 digests and folder names, mostly through tables of input and expected output. The
 * path tests share a fixture that keeps an app running at /proj, since absolute paths are cut down
 * relative to that project. Formatting and digests are tested without starting an app. The
 * platform test starts an app for each table row and lets it end with the row, so its last checks
 * see the state with none running.
 */
#include "resources/AssetUtility.h"
#include "support/RunningApp.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace lumenkite {
namespace {

using lk::app::Platform;
using Opt = std::optional<std::string>;

// Both sides are optional because no answer and an empty answer differ: for the parent folder,
// "a.png" gives "" while an empty path gives none.
struct PathCase {
    std::optional<std::string> input;
    Opt expected;
};

// The project lives at /proj, so the data path is /proj/Assets.
class AssetUtilityPaths : public ::testing::Test {
protected:
    // Lives as long as the test body, so the project root is known whenever a path is converted.
    test::RunningApp running{"/proj", Platform::Android, "/home/u/.local/share/lumenkite/proj"};
};

// Backslashes become slashes and blanks go from both ends, while the blank inside "a b.png" stays.
// Runs of slashes do not simply collapse to one: two give one, three or four give two, five or six
// give one. Code that squeezes any run to a single slash would therefore fail the rows with three
// and four.
TEST(AssetUtility, FormatAssetPathNormalisesSlashesAndBlanks) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {" Assets\\Art\\UI\\a.png ", "Assets/Art/UI/a.png"},
        {"Assets/a.png", "Assets/a.png"},
        {"a//b", "a/b"},
        {"a///b", "a//b"},
        {"a////b", "a//b"},
        {"a/////b", "a/b"},
        {"a//////b", "a/b"},
        {"a\\\\b", "a/b"},
        {"\t\r\n Assets/x \n", "Assets/x"},
        {"\xE3\x80\x80"
         "Assets/x\xC2\xA0",
         "Assets/x"}, // ideographic and no-break spaces
        {"Assets/a b.png", "Assets/a b.png"},
        {"", ""},
    };
    for (const auto& [input, expected] : table) {
        EXPECT_EQ(AssetUtility::FormatAssetPath(input), expected) << "input: [" << input << "]";
    }
}

// A path under the project loses the "/proj/" prefix, whichever way its slashes lean, and a path
// that already starts at Assets comes back as it is.
TEST_F(AssetUtilityPaths, GetPathBaseAssets) {
    const std::vector<PathCase> table = {
        {"/proj/Assets/Art/Plot/p1.png", "Assets/Art/Plot/p1.png"},
        {"\\proj\\Assets\\Art\\Plot\\p1.png", "Assets/Art/Plot/p1.png"},
        {"Assets/Art/a.png", "Assets/Art/a.png"},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const PathCase& c : table) {
        EXPECT_EQ(AssetUtility::GetPathBaseAssets(c.input), c.expected) << c.input.value_or("none");
    }
}

// Goes one step further than GetPathBaseAssets: what lies under Assets/AssetBundle/ loses that
// prefix too. A path elsewhere, such as Assets/Art/a.png, keeps its form relative to the project.
TEST_F(AssetUtilityPaths, GetPathBaseResources) {
    const std::vector<PathCase> table = {
        {"Assets/AssetBundle/LevelData/1.json", "LevelData/1.json"},
        {"/proj/Assets/AssetBundle/Atlas/ui.spriteatlas", "Atlas/ui.spriteatlas"},
        {"Assets/Art/a.png", "Assets/Art/a.png"},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const PathCase& c : table) {
        EXPECT_EQ(AssetUtility::GetPathBaseResources(c.input), c.expected)
            << c.input.value_or("none");
    }
}

TEST_F(AssetUtilityPaths, GetPathBaseAssetsParentFolder) {
    const std::vector<PathCase> table = {
        {"Assets/Art/a.png", "Assets/Art"},
        {"/proj/Assets/Art/Theme/t.png", "Assets/Art/Theme"},
        {"a.png", ""},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const PathCase& c : table) {
        EXPECT_EQ(AssetUtility::GetPathBaseAssetsParentFolder(c.input), c.expected)
            << c.input.value_or("none");
    }
}

// The input is formatted as well as cut: a leading blank goes, backslashes turn, and an absolute
// path becomes relative. A dot in a folder name is no extension, so Assets/v1.2/a stays whole.
TEST_F(AssetUtilityPaths, GetPathBaseAssetsWithOutExtension) {
    const std::vector<PathCase> table = {
        {"Assets/Art/a.png", "Assets/Art/a"},
        {"Assets/Art/a", "Assets/Art/a"},
        {"/proj/Assets/Art/a.png", "Assets/Art/a"},
        {" Assets\\Art\\a.png", "Assets/Art/a"},
        // Only the file name's own extension goes.
        {"Assets/Art/a.png.png", "Assets/Art/a.png"},
        {"Assets/x.png/a.png", "Assets/x.png/a"},
        {"Assets/v1.2/a", "Assets/v1.2/a"},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const PathCase& c : table) {
        EXPECT_EQ(AssetUtility::GetPathBaseAssetsWithOutExtension(c.input), c.expected)
            << c.input.value_or("none");
    }
}

TEST(AssetUtility, Md5Digests) {
    // Empty text gives an empty digest, unlike an empty byte range, which gives the real MD5 of no
    // bytes further down. The two functions are not interchangeable for empty input.
    EXPECT_EQ(AssetUtility::StringFormatToMD5(""), "");
    EXPECT_EQ(AssetUtility::StringFormatToMD5(std::nullopt), "");
    EXPECT_EQ(AssetUtility::StringFormatToMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // UTF-8 bytes of the text.
    EXPECT_EQ(AssetUtility::StringFormatToMD5("\xE4\xB8\xAD"),
              AssetUtility::BytesFormatToMD5(std::as_bytes(std::span("\xE4\xB8\xAD", 3))));
    EXPECT_EQ(AssetUtility::BytesFormatToMD5({}), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string digest = AssetUtility::StringFormatToMD5("Assets/a.png");
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
}

TEST(AssetUtility, OnDeviceFoldersPerPlatform) {
    struct Case {
        Platform platform;
        Opt name;
    };
    const std::vector<Case> table = {
        {Platform::Android, "Android"},
        {Platform::IOS, "IOS"},
        {Platform::WebGL, "WebGL"},
        {Platform::Desktop, std::nullopt},
    };
    for (const Case& c : table) {
        // Scoped to the loop body, so one row's app is gone before the next row starts another
        // with a different platform.
        test::RunningApp running("/proj", c.platform, "/data/u");
        // Desktop has no folder name, so its paths are built with an empty part and keep two
        // slashes in a row: "/data/u/AssetBundle//".
        const std::string folder = c.name.value_or("");
        SCOPED_TRACE(folder);
        EXPECT_EQ(AssetUtility::GetRunTimePlatformName(), c.name);
        EXPECT_EQ(AssetUtility::ManiFestBundleName(), c.name);
        EXPECT_EQ(AssetUtility::AssetBundleInputPath(), "/data/u/AssetBundle/" + folder + "/");
        EXPECT_EQ(AssetUtility::VersionInputPath(),
                  "/data/u/AssetBundle/" + folder + "/Version.xml");
        EXPECT_EQ(AssetUtility::AssetBundleOutPutPath(),
                  "/proj/StreamingAssets/AssetBundle/" + folder + "/");
        EXPECT_EQ(AssetUtility::VersionOutputPath(),
                  "/proj/StreamingAssets/AssetBundle/" + folder + "/Version.xml");
    }
    // Outside the loop no app is left. The name query answers none, but a path that needs the
    // app's folders has nothing to build on and throws.
    EXPECT_EQ(AssetUtility::GetRunTimePlatformName(), std::nullopt); // none running
    EXPECT_THROW((void)AssetUtility::AssetBundleInputPath(), std::logic_error);
}

// ManifestBundleName and ManiFestBundleName are two functions that differ by one capital: the
// latter answers the platform name, the former a bundle file name made from the manifest's asset
// path.
TEST(AssetUtility, ManifestBundleNameIsTheManifestPathFormatted) {
    test::RunningApp running("/proj", Platform::Android, "/data/u");
    EXPECT_EQ(AssetUtility::ManifestBundleName(),
              AssetUtility::BundleNameFormat("Assets/AssetBundle/Manifest.asset"));
}

} // namespace
} // namespace lumenkite
