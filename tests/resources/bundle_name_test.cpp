/*
 * Checks that BundleNameFormat turns any of a list of awkward names into a file name that is
 * portable, short enough and not shared with another name. Known results fix the escape form, and
 * one loop then tests the general rules over the whole list. That loop remembers the names already
 * given out, so adding an entry to the list also compares it with the others.
 */
#include "resources/AssetUtility.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace lumenkite {
namespace {

// Entries are chosen to collide under a careless scheme: names differing in case or in one
// separator, text that already looks like an escape ("_2e" beside "."), and long names differing
// only at the end. Keep the entries distinct, since a repeated one would be reported as a
// collision.
const std::vector<std::string>& trickyNames() {
    static const std::vector<std::string> names = {
        "Assets/Art/A.png",
        "Assets/Art/a.png",
        "assets/art/a.png",
        "Assets/Art/a.PNG",
        "Assets/Art/a_png",
        "Assets/Art/a.png ",
        "Assets/Art/a png",
        "Assets/Art/a-png",
        "Assets/Art_a.png",
        "Assets/Art/a_2epng",
        "_2e",
        ".",
        "..",
        "a.",
        "a..",
        "con",
        "CON",
        "Con",
        "con.txt",
        "nul",
        "com1",
        "lpt9",
        "aux",
        "prn",
        "_63on",
        "a:b",
        "a*b",
        "a?b",
        "a\"b",
        "a<b>",
        "a|b",
        "a\\b",
        "a/b",
        "ab",
        "\xE4\xB8\xAD\xE6\x96\x87.png",
        "\t",
        "tables",
        "ui",
        "-",
        "x~1",
        std::string(300, 'a'),
        std::string(300, 'a') + "b",
        std::string(199, 'a') + "_x",
        std::string(400, 'B'),
    };
    return names;
}

TEST(BundleNameFormat, EmptyOrNoneGivesEmpty) {
    EXPECT_EQ(AssetUtility::BundleNameFormat(""), "");
    EXPECT_EQ(AssetUtility::BundleNameFormat(std::nullopt), "");
}

// A character outside the plain set becomes an underscore and its hex code: "A" is _41, "/" is _2f
// and "." is _2e. A reserved name is broken up by escaping its first letter, so "con" becomes
// "_63on".
TEST(BundleNameFormat, KnownNames) {
    EXPECT_EQ(AssetUtility::BundleNameFormat("tables"), "tables.bundle");
    EXPECT_EQ(AssetUtility::BundleNameFormat("Assets/AssetBundle/Manifest.asset"),
              "_41ssets_2f_41sset_42undle_2f_4danifest_2easset.bundle");
    EXPECT_EQ(AssetUtility::BundleNameFormat("con"), "_63on.bundle");
}

TEST(BundleNameFormat, DeterministicSafeShortAndCollisionFree) {
    // Keyed by the case-folded name, as a case-insensitive file system sees it.
    std::map<std::string, std::string> folded;
    for (const std::string& name : trickyNames()) {
        const std::string file = AssetUtility::BundleNameFormat(name);
        EXPECT_EQ(file, AssetUtility::BundleNameFormat(name)) << name;
        // 255 is a common limit for one file name. The 400 capitals would need 1200 characters if
        // each were written as an escape, so long names must be shortened and still stay distinct.
        EXPECT_LE(file.size(), 255u) << name;
        for (char c : file) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                        c == '.')
                << name << " gives " << file;
        }
        // 7 is the length of ".bundle". On a shorter result the subtraction wraps and substr
        // returns the whole text, so the suffix check below reports it without an exception here.
        const std::string stem = file.substr(0, file.size() - 7);
        EXPECT_TRUE(file.ends_with(".bundle")) << file;
        EXPECT_EQ(stem.find('.'), std::string::npos) << file;
        for (const char* reserved : {"con", "prn", "aux", "nul", "com1", "lpt9"}) {
            EXPECT_NE(stem, reserved) << name;
        }
        std::string key = file;
        for (char& c : key) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // emplace keeps the earlier entry on a clash, so the message can name both inputs that
        // gave the same file.
        auto [it, added] = folded.emplace(key, name);
        EXPECT_TRUE(added) << "\"" << name << "\" and \"" << it->second << "\" both give " << file;
    }
    // The version record lies in the same folder as the bundles, so a bundle of that name must not
    // take its place.
    EXPECT_NE(AssetUtility::BundleNameFormat("Version.xml"), "Version.xml");
}

} // namespace
} // namespace lumenkite
