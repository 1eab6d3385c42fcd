/*
 * Tests the game-side analytics and attribution classes against fakes that write down each call as
 * a line of text, so that one vector comparison covers which calls were made, their arguments and
 * their order. The fixture installs the fakes and the settings through process-wide setters and
 * clears them again in its destructor, which keeps one test's services out of the next. Tests of
 * scene components add a player and advance it by hand, since those components do their work while
 * it runs.
 */
#include "analytics/AFManager.h"
#include "analytics/SDKManager.h"
#include "analytics/SDKSrc.h"
#include "analytics/sdk/SdkServices.h"
#include "core/SystemClasses.h"
#include "engine/player/Player.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>
#include <memory>

namespace lumenkite {
namespace {

// Records each call as one line.
class FakeAnalytics : public sdk::EventAnalytics {
public:
    std::vector<std::string> calls;

    std::string deviceId() override {
        calls.push_back("deviceId");
        return "dev-1";
    }
    void identify(const std::string& userId, const std::string& instanceId) override {
        // The brackets make an empty instance id visible as "[]" in the expected lines.
        calls.push_back("identify " + userId + " [" + instanceId + "]");
    }
    void enableAutoTrack(sdk::AutoTrack events, const std::string& instanceId) override {
        calls.push_back("enableAutoTrack " + std::to_string(static_cast<unsigned>(events)) + " [" +
                        instanceId + "]");
    }
    void track(const std::string& name, const sdk::EventProperties& properties,
               const std::string& instanceId) override {
        // The line holds only the number of properties; their values are kept in lastProperties
        // for a test that compares them.
        calls.push_back("track " + name + " " + std::to_string(properties.size()) + " [" +
                        instanceId + "]");
        lastProperties = properties;
    }
    sdk::EventProperties lastProperties;
};

class FakeAttribution : public sdk::Attribution {
public:
    std::vector<std::string> calls;
    // Starts as a non-null marker that is never dereferenced here. A null found later therefore
    // proves that init was called with no receiver, and not that the field was left alone.
    sdk::ConversionListener* listener = reinterpret_cast<sdk::ConversionListener*>(1);

    void setDebugLog(bool on) override { calls.push_back(on ? "debug on" : "debug off"); }
    void init(const std::string& key, const std::string& appId,
              sdk::ConversionListener* receiver) override {
        calls.push_back("init " + key + " " + appId);
        listener = receiver;
    }
    void start() override { calls.push_back("start"); }
};

class AdapterTest : public ::testing::Test {
protected:
    // Both fakes exist by now, because member initialisers run before the constructor's body. The
    // settings have to be in place before a test adds an AFManager, which shows the key as soon as
    // it is added.
    AdapterTest() {
        sdk::setEventAnalytics(analytics);
        sdk::setAttribution(attribution);
        sdk::AnalyticsSettings settings;
        settings.attributionKey = "Ab3dEf6hIj9lMn2pQr5tUv";
        sdk::setAnalyticsSettings(settings);
    }
    ~AdapterTest() override {
        sdk::setEventAnalytics(nullptr);
        sdk::setAttribution(nullptr);
        sdk::setAnalyticsSettings(std::nullopt);
    }

    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
};

// Built from the flags themselves, so the expected text follows the enum's values.
const std::string kAppEvents = std::to_string(static_cast<unsigned>(
    sdk::AutoTrack::AppStart | sdk::AutoTrack::AppEnd | sdk::AutoTrack::AppInstall));

TEST_F(AdapterTest, TAManagerInitIdentifiesByTheDeviceAndTurnsOnTheAppEvents) {
    TAManager manager;
    EXPECT_TRUE(manager.Init());
    EXPECT_EQ(analytics->calls,
              (std::vector<std::string>{"deviceId", "identify dev-1 []",
                                        "enableAutoTrack " + kAppEvents + " []"}));
}

// Events pass through even before Init. The final count of 5 is one early event, the three calls
// Init makes (deviceId, identify, enableAutoTrack) and one late event.
TEST_F(AdapterTest, TrackEventIsForwardedUnchangedBeforeAndAfterInit) {
    const sdk::EventProperties properties = {
        {"level", std::int64_t{2}}, {"ratio", 0.5}, {"won", true}, {"hero", std::string("fox")}};
    SDKManager::Instance()->TrackEvent("early", properties);
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"track early 4 []"}));
    EXPECT_EQ(analytics->lastProperties, properties);
    SDKManager::Instance()->Init();
    SDKManager::Instance()->TrackEvent("late", {});
    EXPECT_EQ(analytics->calls.back(), "track late 0 []");
    EXPECT_EQ(analytics->calls.size(), 5u);
}

TEST_F(AdapterTest, SDKManagerIsOneInstance) {
    EXPECT_NE(SDKManager::Instance(), nullptr);
    EXPECT_EQ(SDKManager::Instance(), SDKManager::Instance());
}

class SceneAdapterTest : public AdapterTest {
protected:
    // As a member of the derived fixture, the player is built after the fakes are installed and
    // destroyed before the base destructor removes them.
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
};

TEST_F(SceneAdapterTest, SDKSrcInitialisesBeforeItsFirstFrameAndSurvivesSceneChanges) {
    lk::SceneObject* object = lk::SceneObject::create("SDK");
    object->addComponent<SDKSrc>();
    // Adding the component must not call the service yet; the calls may appear only once the
    // player runs.
    EXPECT_TRUE(analytics->calls.empty()) << "nothing before the first frame";
    player.run(1);
    EXPECT_EQ(analytics->calls,
              (std::vector<std::string>{"deviceId", "identify dev-1 []",
                                        "enableAutoTrack " + kAppEvents + " []"}));
    // The object now sits in the scene that outlives scene changes. The AFManager test below
    // expects the opposite for its object.
    EXPECT_EQ(object->scene(), &player.scenes().survivorScene());
    player.run(3);
    // Still the three calls from the first run, so later frames do not initialise again.
    EXPECT_EQ(analytics->calls.size(), 3u) << "only once";
}

TEST_F(SceneAdapterTest, AFManagerStartsAttributionWithTheKeyTheAppIdAndNoReceiver) {
    lk::SceneObject* object = lk::SceneObject::create("AF");
    auto* manager = object->addComponent<AFManager>();
    EXPECT_EQ(manager->af_key, "Ab3dEf6hIj9lMn2pQr5tUv");
    EXPECT_STREQ(AFManager::app_id, "com.tallowpine.lumenkite");
    player.run(1);
    EXPECT_EQ(attribution->calls,
              (std::vector<std::string>{
                  "debug off", "init Ab3dEf6hIj9lMn2pQr5tUv com.tallowpine.lumenkite", "start"}));
    EXPECT_EQ(attribution->listener, nullptr);
    EXPECT_NE(object->scene(), &player.scenes().survivorScene());
    // Comes after the recorded calls were compared, so whatever this further Init records cannot
    // disturb that check.
    EXPECT_TRUE(manager->Init());
}

// Needs no services or player, only the registry, which has to be filled by registerSystemClasses
// before the lookup.
TEST(AnalyticsClasses, TheSceneComponentsAreRegisteredByName) {
    registerSystemClasses();
    for (const char* name : {"SDKSrc", "AFManager"}) {
        EXPECT_NE(lk::ClassRegistry::instance().find(name), nullptr) << name;
    }
}

} // namespace
} // namespace lumenkite
