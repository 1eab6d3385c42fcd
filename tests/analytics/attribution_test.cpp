/*
 * Runs the real attribution service against a test HTTP server and checks what is sent, how often,
 * and what reaches the log and the listener. A service is opened, given its key by init, started,
 * and then the player runs until the answer is in. Each service a test opens uses the same folder,
 * so opening a second one plays the part of the next run of the game. The last tests drive the
 * same service through AFManager, using the process-wide settings and service setters.
 */
#include "analytics/AFManager.h"
#include "analytics/sdk/AttributionService.h"
#include "analytics/sdk/SdkServices.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "support/CollectorServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumenkite::sdk {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kKey = "Ab3dEf6hIj9lMn2pQr5tUv";
constexpr const char* kAppId = "com.tallowpine.lumenkite";

class RecordingListener : public ConversionListener {
public:
    std::vector<ConversionData> successes;
    std::vector<std::string> failures;
    void onConversionDataSuccess(const ConversionData& data) override { successes.push_back(data); }
    void onConversionDataFail(const std::string& error) override { failures.push_back(error); }
    // Registration reports through the two callbacks above, so a call to either of these fails the
    // test.
    void onAppOpenAttribution(const ConversionData&) override { ADD_FAILURE(); }
    void onAppOpenAttributionFailure(const std::string&) override { ADD_FAILURE(); }
};

class AttributionTest : public ::testing::Test {
protected:
    std::shared_ptr<AttributionService> open(const std::string& url) {
        // The folder belongs to the fixture, so a second service opened in the same test finds
        // what the first one stored.
        return AttributionService::create(url, "dev-1", stdfs::path(folder.str()) / "attribution");
    }
    // One start with `key`, run until the answer is in.
    std::shared_ptr<AttributionService> startWith(const std::string& key,
                                                  ConversionListener* receiver = nullptr) {
        auto service = open(server.url("/install"));
        // init has to come before start; a start without it sends nothing, as
        // StartBeforeInitSendsNothing checks. The receiver is a plain pointer, so a test's
        // listener must live until the run below is over.
        service->init(key, kAppId, receiver);
        service->start();
        player.run(2);
        return service;
    }

    // Members are destroyed in reverse order: the player goes first, while the log capture, the
    // server and the folder still exist.
    test::TempFolder folder;
    test::CollectorServer server;
    lk::log::Capture logs;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
};

TEST_F(AttributionTest, TheInstallIsRegisteredOnceWithTheKeyInAHeader) {
    const auto service = startWith(kKey);
    EXPECT_TRUE(service->registered());
    const auto requests = server.requests();
    // The lines below index the first request, so the test has to stop here if there is none.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_NE(requests[0].headerLines.find(std::string("X-Developer-Key: ") + kKey),
              std::string::npos);
    const nlohmann::json body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body.at("app_id"), kAppId);
    EXPECT_EQ(body.at("device_id"), "dev-1");
    // The key may travel in the header only, so neither the body nor the request path may contain
    // it.
    EXPECT_EQ(requests[0].body.find(kKey), std::string::npos);
    EXPECT_EQ(requests[0].path.find(kKey), std::string::npos);

    // Two kinds of repeat: a second start on the same service, then a new service over the same
    // folder. Neither may send another request.
    service->start();
    startWith(kKey);
    player.run(2);
    EXPECT_EQ(server.requestCount(), 1u) << "neither in this run nor in the next";
}

TEST_F(AttributionTest, TheKeyNeverReachesTheLogEvenWithDebugLoggingOn) {
    auto service = open(server.url("/install"));
    service->setDebugLog(true);
    service->init(kKey, kAppId, nullptr);
    service->start();
    player.run(2);
    ASSERT_EQ(server.requestCount(), 1u);
    // Proves that the service did log something, without which the search for the key below would
    // pass on an empty log.
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "attribution: install registered"))
        << logs.dump();
    EXPECT_EQ(logs.dump().find(kKey), std::string::npos) << logs.dump();
}

// The first service gets status 500 and stays unregistered, so the second one over the same folder
// sends again, which makes two requests. One listener serves both runs and ends up with one
// failure and one success. The number 3 in the answer arrives as the text "3", since conversion
// data holds strings.
TEST_F(AttributionTest, AFailedRegistrationIsTriedAgainAtTheNextStart) {
    server.answer(500);
    RecordingListener listener;
    EXPECT_FALSE(startWith(kKey, &listener)->registered());
    EXPECT_EQ(listener.failures, (std::vector<std::string>{"status 500"}));
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "registration failed (status 500)"))
        << logs.dump();
    server.answer(200, R"({"status":"organic","clicks":3})");
    EXPECT_TRUE(startWith(kKey, &listener)->registered());
    EXPECT_EQ(server.requestCount(), 2u);
    ASSERT_EQ(listener.successes.size(), 1u);
    EXPECT_EQ(listener.successes[0], (ConversionData{{"status", "organic"}, {"clicks", "3"}}));
    EXPECT_EQ(logs.dump().find(kKey), std::string::npos) << logs.dump();
}

// Status 200 is enough to count the install as registered. A body that is not an object only means
// there is no conversion data, which the listener is told as a failure.
TEST_F(AttributionTest, AnAnswerThatIsNoObjectIsAFailureForTheListenerOnly) {
    server.answer(200, "[]");
    RecordingListener listener;
    EXPECT_TRUE(startWith(kKey, &listener)->registered());
    EXPECT_EQ(listener.failures, (std::vector<std::string>{"the answer is not a JSON object"}));
}

TEST_F(AttributionTest, NothingIsSentWithoutAUsableKeyOrAddressAndOneWarningSaysWhy) {
    // The short key has 21 characters, one too few. The key with a sign has the full 22, so only
    // its last character can be the reason for refusing it.
    const struct {
        const char* what;
        std::string key;
        std::string url;
        const char* warning;
    } cases[] = {
        {"no key", "", server.url("/install"), "no developer key is configured"},
        {"short key", "Ab3dEf6hIj9lMn2pQr5tU", server.url("/install"), "not 22 letters or digits"},
        {"key with a sign", "Ab3dEf6hIj9lMn2pQr5tU-", server.url("/install"),
         "not 22 letters or digits"},
        {"no address", kKey, "", "no attribution address is configured"},
        {"address not http", kKey, "ftp://x/install", "no attribution address is configured"},
    };
    for (const auto& c : cases) {
        // One log capture serves the whole test, so warnings of the previous case would otherwise
        // be counted in this one.
        logs.clear();
        auto service = open(c.url);
        service->init(c.key, kAppId, nullptr);
        service->start();
        // The second start must stay silent, as the count of exactly one warning below requires.
        service->start();
        player.run(2);
        EXPECT_EQ(server.requestCount(), 0u) << c.what;
        EXPECT_FALSE(service->registered()) << c.what;
        EXPECT_EQ(logs.count(lk::log::Level::Warning), 1u) << c.what << "\n" << logs.dump();
        EXPECT_TRUE(logs.contains(lk::log::Level::Warning, c.warning)) << c.what << "\n"
                                                                       << logs.dump();
        // Searching for an empty text finds it at position 0 in any log, so the case without a key
        // has to be left out.
        if (!c.key.empty()) {
            EXPECT_EQ(logs.dump().find(c.key), std::string::npos) << c.what;
        }
    }
}

TEST_F(AttributionTest, StartBeforeInitSendsNothing) {
    auto service = open(server.url("/install"));
    service->start();
    player.run(2);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "before init")) << logs.dump();
}

// AFManager over the real attribution layer, configured as a game team would.
class AFManagerTest : public AttributionTest {
protected:
    // Has to run before an AFManager is added, because the component takes its key from these
    // settings. Analytics is set to null, leaving attribution as the only service in place.
    void configure(const std::string& key) {
        AnalyticsSettings settings;
        settings.attributionUrl = server.url("/install");
        settings.attributionKey = key;
        setAnalyticsSettings(settings);
        setEventAnalytics(nullptr);
        setAttribution(open(settings.attributionUrl));
    }
    // Runs before the base fixture's members are destroyed, so the process-wide references are
    // dropped while the server and the log capture still exist.
    ~AFManagerTest() override {
        setAttribution(nullptr);
        setAnalyticsSettings(std::nullopt);
    }
};

TEST_F(AFManagerTest, RegistersTheInstallWithoutLoggingTheKey) {
    configure(kKey);
    lk::SceneObject::create("AF")->addComponent<AFManager>();
    player.run(3);
    ASSERT_EQ(server.requestCount(), 1u);
    // Finding the key in the header shows that it came all the way from the settings through
    // AFManager to the request; only then does its absence from the log mean anything.
    EXPECT_NE(server.requests()[0].headerLines.find(kKey), std::string::npos);
    EXPECT_EQ(logs.dump().find(kKey), std::string::npos) << logs.dump();
}

// Two components both lack a key, yet one warning is expected for the pair. It has to name the
// environment variable, so that the reader learns where to set the key.
TEST_F(AFManagerTest, WithoutAKeyOneWarningAndNoRegistration) {
    configure("");
    lk::SceneObject::create("AF")->addComponent<AFManager>();
    lk::SceneObject::create("AF2")->addComponent<AFManager>();
    player.run(3);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 1u) << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "LK_ATTRIBUTION_KEY")) << logs.dump();
}

} // namespace
} // namespace lumenkite::sdk
