/*
 * Runs the analytics service against temporary data folders and checks which events and device ids
 * it makes, keeps and stores. A test that calls open() again on the same folder plays a restart:
 * the new service must pick up what the earlier one wrote there. Events are read back from the
 * service's own queue, without any upload. The later tests add a simulated player, because
 * pausing, resuming and the end of a run are what produce the end events and further start events.
 */
#include "analytics/sdk/DeviceIdentity.h"
#include "analytics/sdk/EventAnalyticsService.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "support/CollectorServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumenkite::sdk {
namespace {

namespace stdfs = std::filesystem;

// AppEnd is part of the set, but without a player nothing ends a session, so the tests that run no
// player expect install and start events from it and no end event.
constexpr AutoTrack kAppEvents = AutoTrack::AppStart | AutoTrack::AppEnd | AutoTrack::AppInstall;

// Names come out in queue order, so comparing the result with a list checks the order as well as
// the content.
std::vector<std::string> names(const EventQueue& queue) {
    std::vector<std::string> out;
    for (const QueuedEvent& e : queue.events()) {
        out.push_back(e.name);
    }
    return out;
}

// A service without a collector, storing in a temporary folder; no player runs.
class ServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<EventAnalyticsService> open(const stdfs::path& where) {
        return EventAnalyticsService::create(AnalyticsSettings{}, where);
    }
    std::shared_ptr<EventAnalyticsService> open() { return open(analyticsFolder()); }
    // The subfolder is not created by the fixture; a service opened on it starts with no stored
    // state.
    stdfs::path analyticsFolder() const { return stdfs::path(folder.str()) / "analytics"; }

    test::TempFolder folder;
    lk::log::Capture logs;
};

TEST_F(ServiceTest, TheDeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    // The service returned by open() is a temporary that is released at the end of the statement,
    // so the id is copied out here and the next open() has to find it in the file.
    const std::string first = open()->deviceId();
    EXPECT_TRUE(isDeviceId(first)) << first;
    EXPECT_EQ(open()->deviceId(), first);
    EXPECT_EQ(*lk::fs::readFile(analyticsFolder() / "device_id"), first + "\n");
}

TEST_F(ServiceTest, AnotherDataFolderHasAnotherDeviceId) {
    test::TempFolder other;
    EXPECT_NE(open()->deviceId(), open(other.str())->deviceId());
}

TEST_F(ServiceTest, AnUnusableDeviceIdFileIsReplaced) {
    // The contents are empty, too short, and of the right length but in upper case. The last one
    // shows that 32 hexadecimal digits are not enough: upper-case digits are refused too.
    for (const char* content : {"", "short\n", "0123456789ABCDEF0123456789ABCDEF\n"}) {
        ASSERT_TRUE(lk::fs::writeFileAtomic(analyticsFolder() / "device_id", content));
        const std::string id = open()->deviceId();
        EXPECT_TRUE(isDeviceId(id)) << content;
        EXPECT_EQ(open()->deviceId(), id) << "the replacement is kept";
    }
    // Six opens give three warnings: one for each bad file, and none for the second open, which
    // finds the replacement.
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 3u) << logs.dump();
}

TEST_F(ServiceTest, TheInstallEventComesOncePerDataFolder) {
    open()->enableAutoTrack(kAppEvents);
    open()->enableAutoTrack(kAppEvents);
    // This third service stays in a variable because its queue is examined below. It holds what
    // the two earlier ones stored: one install and a start from each, with the install in front.
    const auto service = open();
    service->enableAutoTrack(AutoTrack::AppInstall);
    const std::vector<std::string> all = names(service->queue());
    EXPECT_EQ(std::count(all.begin(), all.end(), kAppInstallEvent), 1)
        << ::testing::PrintToString(all);
    EXPECT_EQ(all.front(), kAppInstallEvent);

    test::TempFolder other;
    // Whether the install was already recorded depends on the data folder, so a new folder gets
    // its own install event.
    const auto fresh = open(stdfs::path(other.str()) / "analytics");
    fresh->enableAutoTrack(AutoTrack::AppInstall);
    EXPECT_EQ(names(fresh->queue()), (std::vector<std::string>{kAppInstallEvent}));
}

TEST_F(ServiceTest, WithoutAFolderNothingIsStored) {
    // An empty path means memory only. The three events counted below are the install, the start
    // and "e", and the device id is still a valid one although it is not kept.
    const auto service = open(stdfs::path());
    service->enableAutoTrack(kAppEvents);
    service->track("e", {});
    EXPECT_EQ(service->queue().size(), 3u);
    EXPECT_TRUE(isDeviceId(service->deviceId()));
    EXPECT_TRUE(stdfs::is_empty(folder.str()));
}

TEST_F(ServiceTest, EnablingAppStartRecordsItOnceWithTheInstallFirst) {
    const auto service = open();
    service->enableAutoTrack(kAppEvents);
    // AppStart is already on, so enabling it a second time must not add another start event.
    service->enableAutoTrack(AutoTrack::AppStart);
    EXPECT_EQ(names(service->queue()),
              (std::vector<std::string>{kAppInstallEvent, kAppStartEvent}));
    for (const QueuedEvent& e : service->queue().events()) {
        EXPECT_EQ(e.kind, EventKind::Auto);
    }
}

TEST_F(ServiceTest, TrackedEventsCarryTheirPropertiesAndTheIdentifiedUser) {
    const auto service = open();
    // The user id is fixed when an event is tracked: identify() applies to later events and leaves
    // those already queued with an empty user.
    service->track("before", {{"n", std::int64_t{1}}});
    service->identify("user-7");
    // Text is wrapped in std::string because a bare literal is a pointer, which could convert to
    // bool when the property value is built.
    service->track("after", {{"s", std::string("x")}, {"f", 0.25}, {"b", false}});
    const auto& events = service->queue().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].userId, "");
    EXPECT_EQ(events[1].userId, "user-7");
    EXPECT_EQ(events[1].kind, EventKind::Track);
    EXPECT_EQ(events[1].properties,
              (EventProperties{{"s", std::string("x")}, {"f", 0.25}, {"b", false}}));
    EXPECT_NE(events[0].id, events[1].id);
    // The bound also catches a wrong unit: a present-day time in seconds is about 1.7 billion, far
    // below it.
    EXPECT_GT(events[0].time, 1600000000000) << "milliseconds since 1970";
}

TEST_F(ServiceTest, NumbersWithoutAJsonFormAreLeftOutWithAWarning) {
    const auto service = open();
    // JSON has no notation for NaN or infinity. Each such property is dropped with its own
    // warning, while the event itself is queued with what remains.
    service->track("e", {{"nan", std::numeric_limits<double>::quiet_NaN()},
                         {"inf", std::numeric_limits<double>::infinity()},
                         {"ok", 2.0}});
    EXPECT_EQ(service->queue().events()[0].properties, (EventProperties{{"ok", 2.0}}));
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 2u) << logs.dump();
    // A second service reads the same folder while the first is still open, so the event must
    // already be in the file.
    EXPECT_EQ(open()->queue().size(), 1u) << "the stored event reads back";
}

TEST_F(ServiceTest, CallsForAnotherInstanceOrWithoutANameDoNothing) {
    const auto service = open();
    service->identify("u", "second");
    service->enableAutoTrack(kAppEvents, "second");
    service->track("e", {}, "second");
    service->track("", {});
    EXPECT_TRUE(service->queue().empty());
    EXPECT_EQ(service->userId(), "");
    // Four ignored calls, four warnings: three name another instance and one has an empty event
    // name.
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 4u) << logs.dump();
}

// With a player: the session object and the pause and end events.
class SessionTest : public ServiceTest {
protected:
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
};

TEST_F(SessionTest, PausesEndAndResumesStartTheSession) {
    const auto service = open();
    service->enableAutoTrack(AutoTrack::AppStart | AutoTrack::AppEnd);
    // Two frames run before the pause so that simulated time passes and the session length is
    // above zero.
    player.run(2);
    player.setPaused(true);
    player.run(1);
    player.setPaused(false);
    player.run(1);
    EXPECT_EQ(names(service->queue()),
              (std::vector<std::string>{kAppStartEvent, kAppEndEvent, kAppStartEvent}));
    // Index 1 is the end event recorded by the pause, and it carries the length of the session it
    // closes.
    const PropertyValue& length = service->queue().events()[1].properties.at("session_seconds");
    ASSERT_TRUE(std::holds_alternative<double>(length));
    EXPECT_GT(std::get<double>(length), 0.0);
}

TEST_F(SessionTest, TheSessionObjectSurvivesSceneChanges) {
    const auto service = open();
    service->track("e", {});
    lk::SceneObject* session = lk::SceneObject::find("AnalyticsSession");
    ASSERT_NE(session, nullptr);
    // Survival is checked through the object's place in the survivor scene, not by changing
    // scenes.
    EXPECT_EQ(session->scene(), &player.scenes().survivorScene());
    service->track("again", {});
    player.run(1);
    // Tracking again and running a frame must reuse the session object, so exactly one root
    // carries its name.
    std::size_t sessions = 0;
    for (lk::SceneObject* root : player.scenes().survivorScene().rootObjects()) {
        sessions += root->name() == "AnalyticsSession" ? 1 : 0;
    }
    EXPECT_EQ(sessions, 1u);
}

TEST(SessionEnd, TheEndOfTheRunIsRecordedAndStored) {
    test::TempFolder folder;
    const stdfs::path where = stdfs::path(folder.str()) / "analytics";
    {
        // The service outlives the player, as the process-wide one does.
        std::shared_ptr<EventAnalyticsService> service;
        // Locals are destroyed in reverse order, so the player declared after the service goes
        // first and its shutdown can still record the end event.
        lk::Player player(std::make_unique<lk::SimulatedClock>(0.5));
        service = EventAnalyticsService::create(AnalyticsSettings{}, where);
        service->enableAutoTrack(AutoTrack::AppStart | AutoTrack::AppEnd);
        player.run(3);
    }
    const auto reopened = EventAnalyticsService::create(AnalyticsSettings{}, where);
    // The names come from the file, which proves that the end event was stored before the first
    // service was gone. There is no install event because AppInstall was not enabled.
    EXPECT_EQ(names(reopened->queue()), (std::vector<std::string>{kAppStartEvent, kAppEndEvent}));
}

} // namespace
} // namespace lumenkite::sdk
