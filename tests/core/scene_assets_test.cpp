// Scene files find the assets they name as object templates do: the splash and start scenes,
// read before the module runtime has started ResMgr, through the project's own files; later
// scenes through ResMgr. A sprite of an atlas that no loaded content provides raises the atlas
// request, which the start-up's handler answers through ResMgr.

#include "common/StubLoader.h"
#include "components/MaskImage.h"
#include "components/PlaySpineAnim.h"
#include "components/Spotlight.h"
#include "core/GameMainLogic.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/render/Material.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/FileSceneSource.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "resources/ResMgr.h"
#include "resources/SceneAssetResolver.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

const std::filesystem::path kProject = std::filesystem::path(LK_TEST_DATA_DIR) / "scene_assets";

// A back-end that serves every asset of the project by its path and records what it was asked.
class RecordingLoader final : public test::StubLoader {
public:
    using StubLoader::LoadAsset;
    std::vector<std::string> asked;

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& path,
                                         const lk::RecordDesc& type) override {
        asked.push_back(path);
        return lk::ResourceStore::current()->loadPath(path, type);
    }
};

class SceneAssetsTest : public ::testing::Test {
protected:
    SceneAssetsTest() : app(kProject, lk::app::Platform::Desktop), resources(kProject) {
        test::resetRuntimeModules();
        lk::app::Application::setCurrent(&app);
        lk::registerEngineClasses();
        registerSystemClasses();
        lk::ResourceStore::setCurrent(&resources);
        lk::registerSceneFolder(player->scenes(), kProject / "Assets/Scenes", &sceneAssets);
    }
    ~SceneAssetsTest() override {
        player.reset();
        lk::ResourceStore::setCurrent(nullptr);
        lk::app::Application::setCurrent(nullptr);
        test::resetRuntimeModules();
    }

    template <class T>
    T* component(const char* path) {
        lk::SceneObject* o = lk::SceneObject::find(path);
        return o != nullptr ? o->getComponent<T>() : nullptr;
    }

    lk::log::Capture logs;
    lk::app::Application app;
    lk::ResourceStore resources;
    SceneAssetResolver sceneAssets;
    std::unique_ptr<lk::Player> player =
        std::make_unique<lk::Player>(std::make_unique<lk::SimulatedClock>(0.1));
};

TEST_F(SceneAssetsTest, TheStartSceneFindsItsAssetsInTheProjectFiles) {
    ASSERT_NE(player->scenes().loadScene("Start"), nullptr);
    EXPECT_EQ(ResMgr::ExistingInstance(), nullptr) << "no module is made by reading the scene";

    // The circle mask has its material and fed it when it was created.
    MaskImage* mask = component<MaskImage>("Canvas/Spotlight");
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->lk::Graphic::material(), nullptr) << logs.dump();
    EXPECT_EQ(mask->lk::Graphic::material()->shaderName(), "UI/CircleHole");
    EXPECT_EQ(mask->material, mask->lk::Graphic::material());
    EXPECT_TRUE(mask->lk::Graphic::material()->hasVector(spotlight::kCenter));
    EXPECT_GT(mask->lk::Graphic::material()->getFloat(spotlight::kRadius), 0.0f);

    // The skeleton has its data, and PlaySpineAnim starts its animation looping.
    player->step();
    auto* skeleton = component<lk::SkeletonAnimation>("Dragon");
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->skeletonData, nullptr) << logs.dump();
    std::shared_ptr<lk::TrackEntry> track = skeleton->state().current(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animationName(), "roar");
    EXPECT_TRUE(track->loop());

    EXPECT_FALSE(logs.contains(lk::log::Level::Warning, "no asset resolver")) << logs.dump();
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

TEST_F(SceneAssetsTest, LaterScenesGoThroughResMgrAndRaiseTheAtlasRequest) {
    ASSERT_NE(player->scenes().loadScene("Start"), nullptr);
    player->run(8); // the runtime initialises one module per frame
    ResMgr* res = ResMgr::ExistingInstance();
    ASSERT_NE(res, nullptr);
    ASSERT_TRUE(res->IsInited());
    auto recording = std::make_unique<RecordingLoader>();
    const std::vector<std::string>& asked = recording->asked;
    res->mResLoader = std::move(recording);

    EXPECT_EQ(lk::SpriteAtlasRequests::loaded("ui_common"), nullptr);
    ASSERT_NE(player->scenes().loadScene("Shop", lk::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/AssetBundle/Atlas/ui_common.spriteatlas",
                                               "Assets/Resources/Hole.asset"}))
        << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Info,
                              "加载图集  Assets/AssetBundle/Atlas/ui_common.spriteatlas"));

    lk::Image* buy = component<lk::Image>("ShopCanvas/Buy");
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->sprite(), nullptr) << logs.dump();
    EXPECT_EQ(buy->sprite()->name(), "btn");
    EXPECT_EQ(buy->sprite()->rect(), (lk::PixelRect{0, 1, 2, 1}));
    MaskImage* mask = component<MaskImage>("ShopCanvas/Spotlight");
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->lk::Graphic::material(), nullptr);
    EXPECT_TRUE(mask->lk::Graphic::material()->hasVector(spotlight::kCenter));

    // While something holds the atlas it is loaded content: the next read asks nobody.
    std::shared_ptr<lk::SpriteAtlas> held = lk::SpriteAtlasRequests::loaded("ui_common");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(player->scenes().loadScene("Shop", lk::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(
        std::count(asked.begin(), asked.end(), "Assets/AssetBundle/Atlas/ui_common.spriteatlas"),
        1);
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

// Without a handler (before the start-up installs one) an atlas sprite reads as none, with a
// warning that says why.
TEST_F(SceneAssetsTest, AnAtlasSpriteWithoutAnyHandlerReadsAsNone) {
    ASSERT_NE(player->scenes().loadScene("Shop"), nullptr);
    lk::Image* buy = component<lk::Image>("ShopCanvas/Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->sprite(), nullptr);
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning,
                              "Sprite atlas 'ui_common' is not loaded and nothing answers atlas "
                              "requests"))
        << logs.dump();
}

} // namespace
} // namespace lumenkite
