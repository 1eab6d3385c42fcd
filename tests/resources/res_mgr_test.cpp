#include "core/ProjectSetting.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "resources/ResMgr.h"
#include "resources/loaders/InstancingLoader.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumenkite {
namespace {

// A back-end that counts what the resource manager asks of it.
class CountingLoader final : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;
    int* cleans;
    int* checks;
    CountingLoader(int* cleanCount, int* checkCount) : cleans(cleanCount), checks(checkCount) {}

    void Init() override {}
    bool IsInit() const override { return true; }
    void Clean() override { ++*cleans; }
    void CheckAsyn() override { ++*checks; }
    void Dispose() override {}
    std::shared_ptr<lk::Asset> LoadAsset(const std::string&, const lk::RecordDesc&) override {
        return nullptr;
    }
    void LoadAssetAsyn(const std::string&, const lk::RecordDesc&, AssetCallback) override {}
};

// The resource manager driven by hand, one Update per frame, on a clock of 0.25 s frames.
class ResMgrTest : public ::testing::Test {
protected:
    ResMgrTest() {
        ResMgr::ResetForTesting();
        ResMgr::AddressableLoaderFactory = [this] {
            return std::make_unique<CountingLoader>(&cleans, &checks);
        };
        settings = lk::SceneObject::create("Settings")->addComponent<ProjectSetting>();
        settings->ResLoaderType = ResLoaderType::Addressable;
    }
    ~ResMgrTest() override {
        ResMgr::AddressableLoaderFactory = nullptr;
        ResMgr::ResetForTesting();
    }

    // Advances the clock by `frames` frames without the resource manager.
    void idle(int frames) { player.run(frames); }
    // One frame with the resource manager's Update.
    void frame() {
        player.step();
        res().Update();
    }
    ResMgr& res() { return *ResMgr::Instance(); }

    lk::log::Capture logs;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.25)};
    ProjectSetting* settings = nullptr;
    int cleans = 0;
    int checks = 0;
};

TEST_F(ResMgrTest, CleansOnRealTimeFromTheFrameInitSetsTheInterval) {
    settings->mResCleanTimeDif = 1.0f;
    idle(12); // the runtime's first frame comes 3 s after start-up
    frame();  // first frame: no back-end, interval still 5 s
    EXPECT_EQ(res().mLastGc, 0.0f);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(res().mGcTimeDif, 5.0f);

    player.step(); // second frame: Init, then the same frame's Update cleans at once
    res().Init();
    EXPECT_EQ(res().mGcTimeDif, 1.0f);
    EXPECT_TRUE(res().IsInited());
    res().Update();
    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(checks, 1);

    for (int i = 0; i < 8; ++i) { // two more seconds
        frame();
    }
    EXPECT_EQ(cleans, 3) << "about once a second";
    EXPECT_EQ(checks, 9) << "every frame";
}

TEST_F(ResMgrTest, AnIntervalOfZeroOrLessCleansEveryFrame) {
    for (float interval : {0.0f, -2.0f}) {
        ResMgr::ResetForTesting();
        cleans = 0;
        settings->mResCleanTimeDif = interval;
        res().Init();
        for (int i = 0; i < 5; ++i) {
            frame();
        }
        EXPECT_EQ(cleans, 5) << interval;
    }
}

TEST_F(ResMgrTest, FramesBeforeInitOnlyAdvanceTheLastCleanUp) {
    idle(23);
    frame(); // 6 s: past the 5 s interval, but there is nothing to clean
    EXPECT_FLOAT_EQ(res().mLastGc, 6.0f);
    EXPECT_FALSE(res().mResLoader);
    res().Init();
    frame();
    EXPECT_EQ(cleans, 0) << "the next clean-up is an interval after the last tick";
    EXPECT_EQ(checks, 1);
}

TEST_F(ResMgrTest, MissingSettingsOrBackEndLeaveTheModuleUninitialised) {
    ResMgr::AddressableLoaderFactory = nullptr;
    res().Init();
    EXPECT_FALSE(res().IsInited());
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "ResLoaderType 3 has no loader back-end"));
    EXPECT_THROW(res().LoadAsset<lk::Asset>("Assets/x.txt"), std::logic_error);

    ResMgr::ResetForTesting();
    lk::destroyImmediate(settings->sceneObject());
    res().Init();
    EXPECT_FALSE(res().IsInited());
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "no ProjectSetting component"));
}

TEST(LoaderTypeNames, ParseTheHostOptionAndTheTypeNames) {
    struct Case {
        const char* text;
        std::optional<ResLoaderType> expected;
    };
    for (const Case& c :
         {Case{"editor", ResLoaderType::Editor}, Case{"Resources", ResLoaderType::Rescources},
          Case{"Rescources", ResLoaderType::Rescources},
          Case{"BUNDLES", ResLoaderType::Assetbundle},
          Case{"Assetbundle", ResLoaderType::Assetbundle},
          Case{"ADDRESSABLE", ResLoaderType::Addressable}, Case{"bundle", std::nullopt},
          Case{"", std::nullopt}}) {
        EXPECT_EQ(parseLoaderType(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace lumenkite
