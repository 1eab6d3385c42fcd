/*
 * Builds a small catalog in memory and takes it through writing, parsing and address lookup, then
 * gives the parser texts it has to refuse. The catalog from sample() becomes text, parseCatalog
 * turns the text back into a catalog, and a ResourceLocator made from that result replaces the
 * placeholders with two given roots. The refusals run from a table that pairs each bad text with a
 * piece of the error it must cause.
 */
#include "engine/addressable/Catalog.h"
#include "engine/addressable/ResourceLocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lk::addressable {
namespace {

using ::testing::HasSubstr;

// The two bundles differ in their placeholder, one {ContentServer} and one {PackagedContent}, and
// the asset names both by key. The order counts: the test compares keys() and the asset's
// dependencies with it position by position.
Catalog sample() {
    Catalog catalog;
    catalog.id = "Android";
    catalog.remoteCatalog = "{ContentServer}/Android/catalog.json";
    catalog.locations = {{"ui.bundle",
                          "SyncBundleProvider",
                          "{ContentServer}/Android/ui.bundle",
                          {},
                          "0123456789abcdef0123456789abcdef",
                          42},
                         {"art.bundle",
                          "SyncBundleProvider",
                          "{PackagedContent}/aa/Android/art.bundle",
                          {},
                          "fedcba9876543210fedcba9876543210",
                          7},
                         {"Assets/Art/UI/a.png",
                          "SyncBundledAssetProvider",
                          "Assets/Art/UI/a.png",
                          {"ui.bundle", "art.bundle"},
                          {},
                          0}};
    return catalog;
}

TEST(CatalogTest, WrittenCatalogsReadBackAndLocatorsResolveRootsAndDependencies) {
    const std::string text = writeCatalog(sample());
    EXPECT_EQ(writeCatalog(sample()), text); // the same catalog, the same bytes
    auto read = parseCatalog(text, "catalog.json");
    ASSERT_TRUE(read) << read.error();
    // Writing the parsed catalog again takes the place of a field-by-field comparison: a written
    // value that the parser dropped or changed would alter this second text.
    EXPECT_EQ(writeCatalog(*read), text);

    ResourceLocator locator(*read, {"/app/StreamingAssets", "http://cdn.test"});
    EXPECT_EQ(locator.keys(),
              (std::vector<std::string>{"ui.bundle", "art.bundle", "Assets/Art/UI/a.png"}));
    EXPECT_EQ(locator.remoteCatalogUrl(), "http://cdn.test/Android/catalog.json");
    LocationPtr asset = locator.locate("Assets/Art/UI/a.png");
    ASSERT_TRUE(asset);
    // Stops the test here on a wrong count, because the lines below index both dependencies.
    ASSERT_EQ(asset->dependencies.size(), 2u);
    EXPECT_EQ(asset->dependencies[0]->internalId, "http://cdn.test/Android/ui.bundle");
    EXPECT_TRUE(asset->dependencies[0]->remote);
    EXPECT_EQ(asset->dependencies[1]->internalId, "/app/StreamingAssets/aa/Android/art.bundle");
    EXPECT_FALSE(asset->dependencies[1]->remote);
    EXPECT_EQ(locator.locate("nothing"), nullptr);
    EXPECT_EQ(catalogHashAddress(locator.remoteCatalogUrl()),
              "http://cdn.test/Android/catalog.hash");
}

TEST(CatalogTest, RefusesWhatIsNotASafeWholeCatalog) {
    // Leaves the locations array open, so each case that starts with it has to add its entries and
    // then "]}".
    const std::string head = R"({"format":"lumenkite-catalog","version":1,"id":"A","locations":[)";
    const std::string bundle =
        R"({"key":"b","provider":"P","internalId":"{PackagedContent}/b.bundle"})";
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each text is meant to break one rule, and its reason is a piece of the message for that
    // rule. In the cycle case "a" names "c" before "c" is given, and the expected error is still
    // the cycle, not an unknown key. The text that breaks off early must give an error with the
    // name passed to parseCatalog, and 1e331 is beyond the largest double, about 1.8e308.
    const Case cases[] = {
        {"[1,2]", "a catalog is a JSON object"},
        {"{\"format\":\"x\"}", "not a catalog"},
        {R"({"format":"lumenkite-catalog","version":2,"id":"A","locations":[]})", "version 2"},
        {R"({"format":"lumenkite-catalog","version":1,"id":"../x","locations":[]})", "plain name"},
        {head + R"({"key":"a","provider":"P","internalId":"/etc/passwd"}]})", "must begin with"},
        {head + R"({"key":"a","provider":"P","internalId":"{PackagedContent}/../x"}]})",
         "\"..\" part"},
        {head + R"({"key":"a","provider":"P","internalId":"Assets/a","dependencies":["z"]}]})",
         "unknown key \"z\""},
        {head + bundle + "," + bundle + "]}", "given twice"},
        {head + R"({"key":"a","provider":"P","internalId":"Assets/a","dependencies":["c"]},)" +
             R"({"key":"c","provider":"P","internalId":"Assets/c","dependencies":["a"]}]})",
         "form a cycle"},
        {head + R"({"key":"a","provider":"P","internalId":"{ContentServer}/a.bundle"}]})",
         "needs its \"hash\""},
        {head + R"({"key":"a","provider":"P","internalId":"Assets/a","hash":"XYZ"}]})",
         "32 lower-case hex"},
        {head + R"({"key":"a","provider":"P","internalId":"Assets/a","size":-1}]})",
         "whole number"},
        {head + R"({"key":"a","provider":"P","internalId":"Assets/a","extra":1}]})",
         "unknown member \"extra\""},
        {head + R"({"key":"","provider":"P","internalId":"Assets/a"}]})", "\"key\" is empty"},
        {"{\"format\":\"lumenkite-catalog\",", "catalog.json"},
        {R"({"format":"lumenkite-catalog","version":1e331})", "number overflow"},
    };
    for (const Case& c : cases) {
        auto read = parseCatalog(c.text, "catalog.json");
        // A text that is accepted ends the test, since there is no error to read then. A wrong
        // message only fails its own case, and the loop goes on.
        ASSERT_FALSE(read) << c.text;
        EXPECT_THAT(read.error(), HasSubstr(c.reason)) << c.text;
    }
}

} // namespace
} // namespace lk::addressable
