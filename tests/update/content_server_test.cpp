// The list of bundles to fetch from the server's record, what is refused in it, and where the
// server's address comes from.

#include "update/ContentServer.h"

#include <gtest/gtest.h>
#include <set>

namespace lumenkite {
namespace {

// Two different hashes in the accepted form, 32 lower-case hex digits, so an item carrying one is
// compared by its hash and not refused for its shape.
constexpr const char* kA = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr const char* kB = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// `items` goes in as raw text, which lets a case pass a hand-written line, such as the one without
// a Hash.
std::string record(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle>\r\n" + items +
           "</AseetBundle>\r\n";
}

std::string item(const std::string& name, const std::string& hash, const std::string& size) {
    return "    <BundleItem Name=\"" + name + "\" Hash=\"" + hash + "\" Size=\"" + size +
           "\" />\r\n";
}

lk::Result<std::vector<ResUpdateItem>> listFor(const std::string& server,
                                               const std::map<std::string, std::string>& local,
                                               const std::set<std::string>& missing = {}) {
    // The predicate tells whether a bundle's file is present. It says yes for every name outside
    // `missing`, even one that `local` has no hash for.
    return ContentServer::updateList(
        server, "http://cdn/Android/Version.xml", local,
        [&](const std::string& name) { return !missing.contains(name); }, "http://cdn/", "Android");
}

// Of the four server items only same.bundle drops out: its hash is equal and its file is present.
// The others differ in hash, have no local hash, or lack their file. local-only.bundle is unknown
// to the server and adds nothing.
TEST(ContentServer, ListsNewChangedAndMissingBundlesInTheServersOrder) {
    const std::string server =
        record(item("same.bundle", kA, "10") + item("changed.bundle", kB, "20") +
               item("new bundle.bundle", kA, "0.5") + item("gone.bundle", kA, "30"));
    auto list = listFor(server,
                        {{"same.bundle", kA},
                         {"changed.bundle", kA},
                         {"gone.bundle", kA},
                         {"local-only.bundle", kA}},
                        {"gone.bundle"});
    ASSERT_TRUE(list) << list.error();
    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].ResName, "changed.bundle");
    EXPECT_EQ((*list)[0].ResHash, kB);
    EXPECT_EQ((*list)[0].ResUrl, "http://cdn/Android/changed.bundle");
    EXPECT_FLOAT_EQ((*list)[0].ResSize, 20);
    EXPECT_EQ((*list)[1].ResName, "new bundle.bundle");
    // The space is encoded as %20 in the URL only; ResName keeps it.
    EXPECT_EQ((*list)[1].ResUrl, "http://cdn/Android/new%20bundle.bundle");
    EXPECT_EQ((*list)[2].ResName, "gone.bundle") << "listed but its file is missing";
}

// One bad item refuses the whole record: in the "listed twice" case the first item is valid, yet
// no partial list comes back.
TEST(ContentServer, RefusesARecordWithUnsafeOrMalformedItems) {
    struct Case {
        std::string server;
        const char* reason;
    } cases[] = {
        {record(item("../evil.bundle", kA, "1")), "not a path"},
        {record(item("/etc/passwd", kA, "1")), "not a path"},
        {record(item("a\\\\b.bundle", kA, "1")), "not a path"},
        {record(item("..", kA, "1")), "cannot begin with '.'"},
        {record(item(".hidden", kA, "1")), "cannot begin with '.'"},
        {record(item("Version.xml", kA, "1")), "version record's"},
        {record(item("", kA, "1")), "the name is empty"},
        {record("    <BundleItem Name=\"a.bundle\" Size=\"1\" />\r\n"), "lacks one of"},
        {record(item("a.bundle", "ABC", "1")), "not 32 lower-case hex digits"},
        {record(item("a.bundle", kA, "-1")), "not a number of bytes"},
        {record(item("a.bundle", kA, "NaN")), "not a number of bytes"},
        {record(item("a.bundle", kA, "1") + item("a.bundle", kB, "2")), "listed twice"},
        {"<Other />", "not <AseetBundle>"},
        {"<AseetBundle>", "not a well-formed XML document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // With no local bundles, a well-formed item would be listed as new, so the failure can
        // only come from the record itself.
        auto list = listFor(c.server, {});
        ASSERT_FALSE(list);
        EXPECT_NE(list.error().find(c.reason), std::string::npos) << list.error();
    }
}

TEST(ContentServer, AddressFromTheOptionThenTheEnvironmentThenTheProject) {
    auto env = [](const char* value) {
        return [value](const char* name) -> const char* {
            return std::string_view(name) == ContentServer::kEnvironmentVariable ? value : nullptr;
        };
    };
    // The option wins over both other sources, and its trailing slash is dropped.
    EXPECT_EQ(*ContentServer::resolveAddress("http://opt/", "http://proj", env("http://env")),
              "http://opt");
    EXPECT_EQ(*ContentServer::resolveAddress("", "http://proj", env("http://env")), "http://env");
    // An empty variable counts as unset, so the project's address is used.
    EXPECT_EQ(*ContentServer::resolveAddress("", "http://proj", env("")), "http://proj");
    // Having no address at all is a success that holds nullopt, unlike the unsupported scheme
    // below, which is an error.
    EXPECT_EQ(*ContentServer::resolveAddress("", "", env(nullptr)), std::nullopt);
    auto bad = ContentServer::resolveAddress("", "ftp://proj", env(nullptr));
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("contentServer"), std::string::npos) << bad.error();
}

} // namespace
} // namespace lumenkite
