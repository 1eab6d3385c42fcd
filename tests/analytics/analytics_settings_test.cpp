/*
 * Tests how analytics settings are put together from JSON text, a project file and environment
 * variables, and how much of them may show up in text meant for people. The parse tests work on
 * strings alone; the file tests write a settings file into a temporary folder and give load a
 * lookup over a map in place of the process environment. The two entry points treat bad input
 * differently: parse returns an error naming the member, while load logs a warning, drops the file
 * and carries on.
 */
#include "analytics/sdk/AnalyticsSettings.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "support/CollectorServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace lumenkite::sdk {
namespace {

// The lambda owns the map, and the pointers it returns point into that map, so they are valid only
// while the lookup lives. In the tests the temporary lasts until load has returned. A name missing
// from the map gives null, one mapped to "" gives an empty text, and the tests below use both.
lk::app::EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

// Distinctive enough that finding it in a log or description means it was really written there.
constexpr const char* kKey = "Ab3dEf6hIj9lMn2pQr5tUv";

// Values such as 7 and 40 differ from the defaults 50 and 1000 checked in the next test, so a
// member that parse skipped would show up.
TEST(AnalyticsSettings, EveryMemberIsRead) {
    const auto s = AnalyticsSettings::parse(R"({
        "collector_url": "https://c.example.org/batch", "project_id": "demo",
        "batch_size": 7, "flush_interval_seconds": 2.5, "max_queued_events": 40,
        "retry_initial_seconds": 1, "retry_max_seconds": 8, "request_timeout_seconds": 3,
        "attribution_url": "https://a.example.org/install", "attribution_key": "k"})");
    // ASSERT and not EXPECT, because the lines below read through the result and need it to hold a
    // value.
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->collectorUrl, "https://c.example.org/batch");
    EXPECT_EQ(s->projectId, "demo");
    EXPECT_EQ(s->batchSize, 7u);
    EXPECT_DOUBLE_EQ(s->flushIntervalSeconds, 2.5);
    EXPECT_EQ(s->maxQueuedEvents, 40u);
    EXPECT_DOUBLE_EQ(s->retryInitialSeconds, 1);
    EXPECT_DOUBLE_EQ(s->retryMaxSeconds, 8);
    EXPECT_DOUBLE_EQ(s->requestTimeoutSeconds, 3);
    EXPECT_EQ(s->attributionUrl, "https://a.example.org/install");
    EXPECT_EQ(s->attributionKey, "k");
}

TEST(AnalyticsSettings, AnEmptyObjectGivesTheDefaults) {
    const auto s = AnalyticsSettings::parse("{}");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->collectorUrl.empty());
    EXPECT_EQ(s->batchSize, 50u);
    EXPECT_EQ(s->maxQueuedEvents, 1000u);
}

TEST(AnalyticsSettings, BadFilesAreRefusedNamingTheMember) {
    // Each text has one fault, and the quoted member name has to appear in the error. Batch sizes
    // are refused at 0, at 1001 and at the fraction 2.5. The pair 10 and 5 is refused because the
    // longest retry delay lies below the first one, and the error names the maximum.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"collector_url": 5})", "'collector_url'"},
        {R"({"batch_size": 0})", "'batch_size'"},
        {R"({"batch_size": 1001})", "'batch_size'"},
        {R"({"batch_size": 2.5})", "'batch_size'"},
        {R"({"max_queued_events": -1})", "'max_queued_events'"},
        {R"({"flush_interval_seconds": 0})", "'flush_interval_seconds'"},
        {R"({"retry_initial_seconds": "5"})", "'retry_initial_seconds'"},
        {R"({"retry_initial_seconds": 10, "retry_max_seconds": 5})", "'retry_max_seconds'"},
        {R"({"attribution_key": ["k"]})", "'attribution_key'"},
    };
    for (const auto& [text, reason] : cases) {
        const auto s = AnalyticsSettings::parse(text);
        // Stops at the first text that is wrongly accepted, since there would be no error to read
        // on the next line.
        ASSERT_FALSE(s) << text;
        EXPECT_NE(s.error().find(reason), std::string::npos) << text << ": " << s.error();
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros of gtest can only be used in such a function.
    void writeSettings(const std::string& text) {
        ASSERT_TRUE(lk::fs::writeFileAtomic(
            std::filesystem::path(project.str()) / kAnalyticsSettingsFile, text));
    }

    test::TempFolder project;
    lk::log::Capture logs;
};

// File and environment give different values for all four members, so a single one still taken
// from the file would fail.
TEST_F(SettingsFileTest, TheEnvironmentWinsOverTheFile) {
    writeSettings(R"({"collector_url": "http://file/c", "project_id": "file",
                      "attribution_url": "http://file/a", "attribution_key": "filekey"})");
    const AnalyticsSettings s = AnalyticsSettings::load(
        project.str(), environment({{"LK_ANALYTICS_COLLECTOR_URL", "http://env/c"},
                                    {"LK_ANALYTICS_PROJECT_ID", "env"},
                                    {"LK_ATTRIBUTION_URL", "http://env/a"},
                                    {"LK_ATTRIBUTION_KEY", kKey}}));
    EXPECT_EQ(s.collectorUrl, "http://env/c");
    EXPECT_EQ(s.projectId, "env");
    EXPECT_EQ(s.attributionUrl, "http://env/a");
    EXPECT_EQ(s.attributionKey, kKey);
}

// A variable that is set but empty does not blank out the file's value.
TEST_F(SettingsFileTest, EmptyEnvironmentValuesLeaveTheFileValues) {
    writeSettings(R"({"project_id": "file", "attribution_key": "filekey"})");
    const AnalyticsSettings s = AnalyticsSettings::load(
        project.str(), environment({{"LK_ANALYTICS_PROJECT_ID", ""}, {"LK_ATTRIBUTION_KEY", ""}}));
    EXPECT_EQ(s.projectId, "file");
    EXPECT_EQ(s.attributionKey, "filekey");
}

// Only batch_size is wrong, yet the valid key beside it is dropped too: the file counts as a whole
// or not at all. The environment is still applied on top of the defaults. The warning names the
// bad member without quoting the file, which is why the key is searched for in the log.
TEST_F(SettingsFileTest, ABadFileIsReportedWithoutItsContentAndIgnored) {
    writeSettings(std::string(R"({"attribution_key": ")") + kKey + R"(", "batch_size": 0})");
    const AnalyticsSettings s =
        AnalyticsSettings::load(project.str(), environment({{"LK_ANALYTICS_PROJECT_ID", "env"}}));
    EXPECT_TRUE(s.attributionKey.empty());
    EXPECT_EQ(s.projectId, "env");
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "'batch_size'")) << logs.dump();
    EXPECT_EQ(logs.dump().find(kKey), std::string::npos) << logs.dump();
}

// A missing file is a normal setup, unlike a bad one, so not even a warning is logged.
TEST_F(SettingsFileTest, NoFileMeansDefaultsSilently) {
    const AnalyticsSettings s = AnalyticsSettings::load(project.str(), environment({}));
    EXPECT_TRUE(s.collectorUrl.empty());
    EXPECT_EQ(logs.size(), 0u) << logs.dump();
}

// The addresses carry private parts in the user info, the path and the query. Only scheme, host
// and port may remain, and the project id and the key are left out as well.
TEST(AnalyticsSettings, TheDescriptionNamesNoSecretAndNoFullAddress) {
    AnalyticsSettings s;
    s.collectorUrl = "https://user:pw@collect.example.org:8443/v1/batch?token=t0k3n";
    s.projectId = "secret-project";
    s.attributionUrl = "https://attr.example.org/i?sig=s1g";
    s.attributionKey = kKey;
    const std::string text = s.describe();
    EXPECT_NE(text.find("https://collect.example.org:8443"), std::string::npos) << text;
    for (const char* hidden : {"pw", "/v1/batch", "t0k3n", "secret-project", "s1g", kKey}) {
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in: " << text;
    }
}

TEST(UrlOrigin, KeepsSchemeHostAndPortOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/p", "http://h"},
        {"https://h:8443/p?q#f", "https://h:8443"},
        {"https://u:p@h/x", "https://h"},
        {"http://h?x", "http://h"},
        {"http://", ""},
        {"ftp://h/p", ""},
        {"h/p", ""},
        {"", ""},
    };
    for (const auto& [url, origin] : cases) {
        EXPECT_EQ(urlOrigin(url), origin) << url;
    }
}

} // namespace
} // namespace lumenkite::sdk
