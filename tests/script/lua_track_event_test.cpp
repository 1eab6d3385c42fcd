#include "analytics/sdk/EventAnalytics.h"
#include "analytics/sdk/SdkServices.h"
#include "support/ScriptFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {
namespace {

// Records the tracked events.
class RecordingAnalytics final : public sdk::EventAnalytics {
public:
    std::vector<std::pair<std::string, sdk::EventProperties>> tracked;

    std::string deviceId() override { return "device"; }
    void identify(const std::string&, const std::string&) override {}
    void enableAutoTrack(sdk::AutoTrack, const std::string&) override {}
    void track(const std::string& name, const sdk::EventProperties& properties,
               const std::string&) override {
        tracked.emplace_back(name, properties);
    }
};

class TrackEventTest : public test::ScriptTest {
protected:
    TrackEventTest() { sdk::setEventAnalytics(analytics); }
    ~TrackEventTest() override { sdk::setEventAnalytics(nullptr); }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(TrackEventTest, PropertiesKeepTheirKindsOnTheWayToTheAnalyticsManager) {
    host("");
    ASSERT_EQ(run("LuaMgr.TrackEvent('level_start', {level = 3, speed = 1.5, hard = true, "
                  "name = 'forest'}) LuaMgr.TrackEvent('quit', nil)"),
              "");
    ASSERT_EQ(analytics->tracked.size(), 2u);
    const auto& [name, properties] = analytics->tracked[0];
    EXPECT_EQ(name, "level_start");
    EXPECT_EQ(properties.at("level"), sdk::PropertyValue(std::int64_t{3}));
    EXPECT_EQ(properties.at("speed"), sdk::PropertyValue(1.5));
    EXPECT_EQ(properties.at("hard"), sdk::PropertyValue(true));
    EXPECT_EQ(properties.at("name"), sdk::PropertyValue(std::string("forest")));
    EXPECT_TRUE(analytics->tracked[1].second.empty());

    std::string error = run("LuaMgr.TrackEvent('bad', {where = {1, 2}})");
    EXPECT_NE(error.find("property 'where' is a table"), std::string::npos) << error;
    EXPECT_EQ(analytics->tracked.size(), 2u) << "nothing tracked for a bad call";
}

} // namespace
} // namespace lumenkite
