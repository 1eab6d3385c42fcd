/*
 * Exercises Manifest as a queryable list of bundles, as a checker of its own content and as a
 * stored record. Queries by bundle name read the current list, while queries by asset path go
 * through an index that OnAfterDeserialize builds, so a test that changes the list must call it
 * before the index shows the change. Validate and DependencyProblems return readable messages,
 * which are compared word for word.
 */
#include "resources/Manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lumenkite {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a bundle with its hash left at the default, since these tests do not look at it. The
// arguments are taken by value so their strings can be moved into the result.
Manifest::Bundle bundle(std::string name, std::vector<std::string> assets,
                        std::vector<std::string> depends = {}) {
    Manifest::Bundle b;
    b.bundleName = std::move(name);
    for (std::string& path : assets) {
        b.assets.push_back({std::move(path)});
    }
    b.depends = std::move(depends);
    return b;
}

// Each query has its own way of saying nothing was found: an empty list, none, or a null pointer.
TEST(Manifest, EmptyManifestAnswersNone) {
    Manifest m;
    m.OnAfterDeserialize();
    EXPECT_THAT(m.GetAllAssetBundles(), IsEmpty());
    EXPECT_EQ(m.GetAllDependencies("a"), std::nullopt);
    EXPECT_EQ(m.GetAllAssets("a"), std::nullopt);
    EXPECT_EQ(m.GetBundleByAssetName("Assets/x"), nullptr);
    EXPECT_THAT(m.Validate(), IsEmpty());
}

// Runs without OnAfterDeserialize, which shows that lookups by bundle name do not depend on the
// asset index. AddBundle accepts a repeated name and keeps both bundles in order.
TEST(Manifest, QueriesByBundleName) {
    Manifest m;
    m.AddBundle(bundle("ui", {"Assets/Art/UI/a.png", "Assets/Art/UI/b.png"}, {"base"}));
    m.AddBundle(bundle("base", {"Assets/x.json"}));
    m.AddBundle(bundle("ui", {"Assets/other.png"}, {"other"}));
    EXPECT_THAT(m.GetAllAssetBundles(), ElementsAre("ui", "base", "ui"));
    // The first bundle of a name answers.
    EXPECT_THAT(*m.GetAllDependencies("ui"), ElementsAre("base"));
    EXPECT_THAT(*m.GetAllAssets("ui"), ElementsAre("Assets/Art/UI/a.png", "Assets/Art/UI/b.png"));
    // An empty list is an answer, not none; names compare exactly.
    ASSERT_TRUE(m.GetAllDependencies("base").has_value());
    EXPECT_THAT(*m.GetAllDependencies("base"), IsEmpty());
    EXPECT_EQ(m.GetAllDependencies("UI"), std::nullopt);
    EXPECT_EQ(m.GetAllAssets("nope"), std::nullopt);
}

TEST(Manifest, AssetIndexIsRebuiltAfterReadingAndTheLastBundleWins) {
    Manifest m;
    m.AddBundle(bundle("a", {"Assets/shared.png", "Assets/a.png"}));
    // Not indexed until the next rebuild.
    EXPECT_EQ(m.GetBundleByAssetName("Assets/a.png"), nullptr);
    m.OnAfterDeserialize();
    ASSERT_NE(m.GetBundleByAssetName("Assets/a.png"), nullptr);
    EXPECT_EQ(m.GetBundleByAssetName("Assets/a.png")->bundleName, "a");

    // "b" also lists shared.png, yet the answer stays "a" until the rebuild. The rebuild goes
    // through the bundles in order and a later one overwrites, the opposite of name lookups, where
    // the first wins.
    m.AddBundle(bundle("b", {"Assets/shared.png"}));
    // The index survives appending (it holds positions, not pointers).
    EXPECT_EQ(m.GetBundleByAssetName("Assets/shared.png")->bundleName, "a");
    m.OnAfterDeserialize();
    EXPECT_EQ(m.GetBundleByAssetName("Assets/shared.png")->bundleName, "b");
    EXPECT_EQ(m.GetBundleByAssetName("Assets/a.png")->bundleName, "a");
    EXPECT_EQ(m.GetBundleByAssetName(""), nullptr);
    EXPECT_EQ(m.GetBundleByAssetName(std::nullopt), nullptr);
    EXPECT_EQ(m.GetBundleByAssetName("assets/a.png"), nullptr);

    // A rebuild forgets paths that are no longer listed.
    m.mBundles.clear();
    // The old index holds positions in a list that is now empty, so the rebuild comes before the
    // next question.
    m.OnAfterDeserialize();
    EXPECT_EQ(m.GetBundleByAssetName("Assets/a.png"), nullptr);
}

// Each row gives a manifest and the exact messages expected, those of Validate first and those of
// DependencyProblems after them, so a new row must keep that order.
TEST(Manifest, ValidateNamesEachProblem) {
    struct Case {
        const char* what;
        std::vector<Manifest::Bundle> bundles;
        std::vector<std::string> problems;
    };
    // Some rows fix finer points. The bundle without a name is reported by its position, 0. An
    // asset listed twice in "a" and once in "b" gives one message, about the two bundles. In the
    // cycle row "d" leads into the loop without being part of it, so the loop is reported once and
    // "d" is not named.
    const std::vector<Case> table = {
        {"sound", {bundle("a", {"Assets/a"}, {"b"}), bundle("b", {"Assets/b"})}, {}},
        {"repeated name",
         {bundle("a", {}), bundle("a", {})},
         {"bundle \"a\" is listed more than once"}},
        {"no name", {bundle("", {})}, {"bundle 0 has no name"}},
        {"path",
         {bundle("../x", {})},
         {"bundle \"../x\" is not a plain bundle file name: a bundle name is a file name, not a "
          "path"}},
        {"missing dependency",
         {bundle("a", {}, {"ghost"})},
         {"bundle \"a\" depends on \"ghost\", which does not exist"}},
        {"asset in two bundles",
         {bundle("a", {"Assets/x", "Assets/x"}), bundle("b", {"Assets/x"})},
         {"asset \"Assets/x\" is in bundles \"a\" and \"b\""}},
        {"self dependency", {bundle("a", {}, {"a"})}, {"dependency cycle: a -> a"}},
        {"cycle",
         {bundle("a", {}, {"b"}), bundle("b", {}, {"c"}), bundle("c", {}, {"a"}),
          bundle("d", {}, {"a"})},
         {"dependency cycle: a -> b -> c -> a"}},
        {"diamond is no cycle",
         {bundle("a", {}, {"b", "c"}), bundle("b", {}, {"d"}), bundle("c", {}, {"d"}),
          bundle("d", {})},
         {}},
    };
    for (const Case& c : table) {
        Manifest m;
        m.mBundles = c.bundles;
        // Validate names what makes a manifest unusable, DependencyProblems the faults of the
        // dependency lists (which a loader lives with).
        std::vector<std::string> problems = m.Validate();
        for (std::string& fault : m.DependencyProblems()) {
            problems.push_back(std::move(fault));
        }
        EXPECT_EQ(problems, c.problems) << c.what;
    }
    // One manifest with both dependency faults, the loop a -> b -> a and the missing "ghost". They
    // count as two problems, yet Validate has nothing to say, so such a manifest remains usable.
    Manifest cyclic;
    cyclic.mBundles = {bundle("a", {}, {"b", "ghost"}), bundle("b", {}, {"a"})};
    EXPECT_THAT(cyclic.Validate(), IsEmpty());
    EXPECT_EQ(cyclic.DependencyProblems().size(), 2u);
}

// The asset index must not become a stored field, as it is derived from the bundles. The names and
// order of the bundle fields are fixed here too, so renaming or moving one fails this test.
TEST(Manifest, StoredFieldsAreTheBundlesOnly) {
    const lk::RecordDesc& desc = Manifest::staticClass();
    ASSERT_EQ(desc.fields.size(), 1u);
    EXPECT_EQ(desc.fields[0].name, "mBundles");
    std::vector<std::string> names;
    for (const lk::FieldDesc& f : lk::recordOf<Manifest::Bundle>().fields) {
        names.push_back(f.name);
    }
    EXPECT_THAT(names, ElementsAre("bundleName", "hash", "assets", "depends"));
}

} // namespace
} // namespace lumenkite
