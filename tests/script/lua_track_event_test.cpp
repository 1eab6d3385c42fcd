/*
 * Follows event properties from a Lua table through LuaMgr.TrackEvent to the analytics interface,
 * and from there to JSON and back. A recording implementation stands in for the real service, so
 * the tests can inspect exactly what arrived. Valid values must keep their kinds and nesting,
 * while a value that JSON cannot hold must raise a script error that names its place, with no
 * event tracked.
 */
#include "analytics/sdk/EventAnalytics.h"
#include "analytics/sdk/EventJson.h"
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
    // Name and properties in order of arrival; the third argument of track is dropped.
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
    // The recorder is installed for the whole process, hence the reset to null in the destructor.
    // The member below is already initialised when this body runs.
    TrackEventTest() { sdk::setEventAnalytics(analytics); }
    ~TrackEventTest() override { sdk::setEventAnalytics(nullptr); }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(TrackEventTest, PropertiesKeepTheirKindsOnTheWayToTheAnalyticsManager) {
    host("");
    // Passing nil for the table is allowed and gives an event with no properties, as the second
    // call shows.
    ASSERT_EQ(run("LuaMgr.TrackEvent('level_start', {level = 3, speed = 1.5, hard = true, "
                  "name = 'forest'}) LuaMgr.TrackEvent('quit', nil)"),
              "");
    ASSERT_EQ(analytics->tracked.size(), 2u);
    // These names refer to an element inside the vector, which a further tracked event could move.
    // They are read only before the next TrackEvent call.
    const auto& [name, properties] = analytics->tracked[0];
    EXPECT_EQ(name, "level_start");
    // A Lua integer arrives as a 64-bit integer and 1.5 as a double, so 3 must not turn into 3.0
    // on the way.
    EXPECT_EQ(properties.at("level"), sdk::PropertyValue(std::int64_t{3}));
    EXPECT_EQ(properties.at("speed"), sdk::PropertyValue(1.5));
    EXPECT_EQ(properties.at("hard"), sdk::PropertyValue(true));
    EXPECT_EQ(properties.at("name"), sdk::PropertyValue(std::string("forest")));
    EXPECT_TRUE(analytics->tracked[1].second.empty());

    std::string error = run("LuaMgr.TrackEvent('bad', {where = print})");
    EXPECT_NE(error.find("property 'where' is a function"), std::string::npos) << error;
    EXPECT_EQ(analytics->tracked.size(), 2u) << "nothing tracked for a bad call";
}

TEST_F(TrackEventTest, TablesTravelAsJsonObjectsOrArrays) {
    host("");
    struct Case {
        const char* value; // Lua expression of the property "p"
        const char* json;  // the event's properties as sent
    };
    // A table with keys 1 to n becomes an array and one with string keys an object; an empty table
    // could be either and becomes an object. Object keys come out sorted ('boss', 'hp', 'weak'),
    // which makes an exact text comparison possible although Lua leaves the order of pairs open.
    for (const Case& c : {
             Case{"{'arrow', 'frost'}", R"({"p":["arrow","frost"]})"},
             Case{"{hp = 900, weak = {'fire', 2.5}, boss = true}",
                  R"({"p":{"boss":true,"hp":900,"weak":["fire",2.5]}})"},
             Case{"{}", R"({"p":{}})"},
             Case{"{{1}, {x = {}}}", R"({"p":[[1],{"x":{}}]})"},
         }) {
        // Removes the event of the previous case, so that the count of 1 and index 0 refer to this
        // one.
        analytics->tracked.clear();
        ASSERT_EQ(run(std::string("LuaMgr.TrackEvent('e', {p = ") + c.value + "})"), "") << c.value;
        ASSERT_EQ(analytics->tracked.size(), 1u);
        const sdk::EventProperties& properties = analytics->tracked[0].second;
        EXPECT_EQ(sdk::toJson(properties).dump(), c.json) << c.value;

        // The queue file reads the same value back.
        sdk::QueuedEvent event;
        event.seq = 1;
        event.id = "id";
        event.name = "e";
        event.properties = properties;
        lk::Result<sdk::QueuedEvent> back = sdk::eventFromJson(sdk::toJson(event));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->properties, properties) << c.value;
    }
}

TEST_F(TrackEventTest, TablesJsonCannotHoldAreScriptErrorsNamingTheValue) {
    host("");
    struct Case {
        const char* chunk;
        const char* error;
    };
    // The path in the message follows the nesting: 'p[2]' for the second element, counted from 1
    // as in Lua, and 'p.a.b' for named keys. 0/0 is NaN in Lua. {[3] = 1} fails because a sequence
    // has to start at 1, and the table that contains itself is caught by a limit on depth.
    for (const Case& c : {
             Case{"LuaMgr.TrackEvent('e', {p = {1, print}})", "property 'p[2]' is a function"},
             Case{"LuaMgr.TrackEvent('e', {p = {a = {b = 0/0}}})",
                  "property 'p.a.b' is not a finite number"},
             Case{"LuaMgr.TrackEvent('e', {p = {1, x = 2}})", "property 'p' is neither a sequence"},
             Case{"LuaMgr.TrackEvent('e', {p = {[3] = 1}})", "property 'p' is neither a sequence"},
             Case{"local t = {} t[1] = t LuaMgr.TrackEvent('e', {p = t})", "nested deeper"},
         }) {
        std::string error = run(c.chunk);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << ": " << error;
    }
    // None of the five failed calls may have left an event behind.
    EXPECT_TRUE(analytics->tracked.empty());
}

} // namespace
} // namespace lumenkite
