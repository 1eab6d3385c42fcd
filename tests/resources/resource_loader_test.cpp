/*
 * Runs ResourceLoader and EditorLoader against a small project on disk. The fixture makes a
 * resource store current and owns a player on a simulated clock. A ResourceLoader request
 * completes in a CheckAsyn pass after a player step, or at once in Dispose, so the tests control
 * exactly when callbacks run. Callbacks made by collect() append to a shared vector, and the log
 * capture shows which outcomes count as errors. EditorLoader takes its mode from a static flag
 * when it is constructed, so the tests set that flag just around a constructor.
 */
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/loaders/EditorLoader.h"
#include "resources/loaders/ResourceLoader.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumenkite {
namespace {

// A small project: Assets/Resources/{MainLogic.lua, Panel.png, Tower.template, Sounds/Click.txt},
// Assets/Art/Loop.spriteatlas (its own picture)
// and Assets/LuaScripts/MainLogic.lua outside the resource folders.
class LoaderTest : public ::testing::Test {
protected:
    // The store is a member, so it is already built when this body runs and its address can be
    // made current.
    LoaderTest() {
        lk::registerEngineClasses();
        lk::ResourceStore::setCurrent(&store);
    }
    // Runs before the members are destroyed, so the current store is withdrawn while it still
    // exists.
    ~LoaderTest() override { lk::ResourceStore::setCurrent(nullptr); }

    // Collects what asynchronous callbacks receive.
    AssetCallback collect() {
        // A null asset is recorded too, so the size of `received` counts callbacks, not successful
        // loads.
        return [this](std::shared_ptr<lk::Asset> asset) { received.push_back(std::move(asset)); };
    }

    // Declared first, so it is there before the player and the store are built and outlives them
    // both.
    lk::log::Capture logs;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
    lk::ResourceStore store{LK_TEST_DATA_DIR "/resource_project"};
    std::vector<std::shared_ptr<lk::Asset>> received;
};

// The synchronous name is the last path segment without its final extension: "a.b.c" gives "a.b".
// The asynchronous path keeps folders and extension but loses "Assets/Resources/" wherever it
// occurs, so "x/Assets/Resources/Assets/Resources/y.txt" becomes "x/y.txt". A path without that
// folder passes through unchanged.
TEST(ResourceNames, SynchronousAndAsynchronousRules) {
    struct Case {
        const char* path;
        const char* synchronous;
        const char* asynchronous;
    };
    for (const Case& c : {
             Case{"Assets/LuaScripts/MainLogic.lua", "MainLogic",
                  "Assets/LuaScripts/MainLogic.lua"},
             Case{"Assets/Resources/UI/Panel.png", "Panel", "UI/Panel.png"},
             Case{"Assets/Resources/UI/Panel", "Panel", "UI/Panel"},
             Case{"Assets/Resources/Sounds/Click", "Click", "Sounds/Click"},
             Case{"Assets/Resources/a.b.c", "a.b", "a.b.c"},
             Case{"x/Assets/Resources/Assets/Resources/y.txt", "y", "x/y.txt"},
             Case{"Assets/Resources/", "", ""},
             Case{"plain", "plain", "plain"},
         }) {
        EXPECT_EQ(ResourceLoader::SynchronousName(c.path), c.synchronous) << c.path;
        EXPECT_EQ(ResourceLoader::AsynchronousPath(c.path), c.asynchronous) << c.path;
    }
}

TEST_F(LoaderTest, SynchronousLoadsFindTheFileNameAndCheckTheClass) {
    ResourceLoader loader;
    // The file at this very path holds "by path" instead, so reading "main" proves that the folder
    // part was ignored.
    auto script = loader.LoadAsset<lk::TextAsset>("Assets/LuaScripts/MainLogic.lua");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->text(), "return \"main\"\n") << "the resource folder's copy, by name";
    EXPECT_NE(loader.LoadAsset<lk::Sprite>("Assets/Resources/UI/Panel.png"), nullptr);
    EXPECT_EQ(loader.LoadAsset<lk::TextAsset>("Assets/Resources/UI/Panel.png"), nullptr)
        << "a sprite asked for as text is none, not a failure";
    EXPECT_EQ(loader.LoadAsset<lk::TextAsset>("Assets/Resources/Sounds/Click.txt"), nullptr)
        << "only the file name counts, and Click is not at the top of a resource folder";
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

TEST_F(LoaderTest, AsynchronousLoadsCallBackOnALaterFrameWithIncreasingKeys) {
    ResourceLoader loader;
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/Resources/Sounds/Click", collect());
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/Resources/Sounds/Click.txt", collect());
    // A request without a callback still takes a key and has to finish, which is why three loads
    // are pending here but two results arrive below.
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/Resources/Sounds/Click", nullptr);
    EXPECT_EQ(loader.mAsynLoadIndex, 3);
    ASSERT_EQ(loader.mLoadingResDic.size(), 3u);
    // Keys are the request counter as text, counted from 1. The stored path has lost its resource
    // folder prefix.
    EXPECT_EQ(loader.mLoadingResDic.at("1")->mPath, "Sounds/Click");
    EXPECT_EQ(loader.mLoadingResDic.at("2")->mPath, "Sounds/Click.txt");
    // No frame has passed since the requests, so this pass must leave all of them pending.
    loader.CheckAsyn();
    EXPECT_TRUE(received.empty()) << "never inside the call that started it";

    player.step();
    loader.CheckAsyn();
    EXPECT_TRUE(loader.mLoadingResDic.empty()) << "all three finished in one pass";
    ASSERT_EQ(received.size(), 2u);
    auto click = lk::assetAs<lk::TextAsset>(received[0]);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->text(), "click");
    // The second request kept its ".txt", so nothing matched. Its callback still ran, with null,
    // so a caller has to check the asset.
    EXPECT_EQ(received[1], nullptr) << "resource names carry no extension";

    // Emptying the dictionary does not restart the counter: after three requests the next key is
    // "4", so a finished load's key is not used again.
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/Resources/Sounds/Click", collect());
    EXPECT_TRUE(loader.mLoadingResDic.contains("4")) << "keys go on increasing";
}

// Dispose completes the loads without a player step and must also forget them, or the second
// Dispose and the later CheckAsyn would call back again.
TEST_F(LoaderTest, DisposeFinishesPendingLoadsOnce) {
    ResourceLoader loader;
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/Resources/Sounds/Click", collect());
    loader.LoadAssetAsyn<lk::TextAsset>("Assets/Resources/MainLogic", collect());
    loader.Dispose();
    ASSERT_EQ(received.size(), 2u) << "both callbacks, now, with their assets";
    EXPECT_NE(received[0], nullptr);
    EXPECT_NE(received[1], nullptr);
    loader.Dispose();
    player.step();
    loader.CheckAsyn();
    EXPECT_EQ(received.size(), 2u) << "never a second time";
}

TEST_F(LoaderTest, InstantiatesTemplatesAndRefusesNothing) {
    ResourceLoader loader;
    std::vector<lk::SceneObject*> made;
    // Just the file name counts here as well: Tower.template is found in the resource folder
    // although the path says Prefabs. The instance is named after the object inside the template,
    // not after the file.
    loader.InstantiateAsyn("Assets/Prefabs/Tower.template",
                           [&](lk::SceneObject* instance) { made.push_back(instance); });
    ASSERT_EQ(made.size(), 1u) << "the callback comes before the call returns";
    ASSERT_NE(made[0], nullptr);
    EXPECT_EQ(made[0]->name(), "Thing(Clone)");
    // Copying an instance adds another suffix to the name it already has.
    lk::SceneObject* copy = loader.Instantiate(*made[0]);
    EXPECT_EQ(copy->name(), "Thing(Clone)(Clone)");

    EXPECT_THROW(loader.Instantiate("Assets/Prefabs/Missing.template"), lk::NothingToInstantiate);
    bool called = false;
    // Failure shows up as an exception from the call itself and the callback is skipped, so
    // callers cannot wait for a null instance.
    EXPECT_THROW(loader.InstantiateAsyn("Assets/Resources/Panel.png",
                                        [&](lk::SceneObject*) { called = true; }),
                 lk::NothingToInstantiate)
        << "a sprite is no template";
    EXPECT_FALSE(called);

    // Destruction is deferred: the object is marked at once, but it takes a frame until a look-up
    // by name no longer finds it.
    loader.DestoryInstance(copy);
    EXPECT_TRUE(copy->isDestroying());
    player.step();
    EXPECT_EQ(lk::SceneObject::find("Thing(Clone)(Clone)"), nullptr);
}

// The script's one owner ends with its block, while `kept` holds the sprite across Clean, so one
// entry goes and the other stays.
TEST_F(LoaderTest, CleanUnloadsWhatNothingHolds) {
    ResourceLoader loader;
    { auto held = loader.LoadAsset<lk::TextAsset>("MainLogic"); }
    auto kept = loader.LoadAsset<lk::Sprite>("Panel");
    // Losing the last owner does not evict an asset; it stays cached until Clean runs.
    EXPECT_TRUE(store.isCached("Assets/Resources/MainLogic.lua"));
    loader.Clean();
    EXPECT_FALSE(store.isCached("Assets/Resources/MainLogic.lua"));
    EXPECT_TRUE(store.isCached("Assets/Resources/Panel.png"));
}

TEST_F(LoaderTest, EditorLoaderFindsNothingUnlessAskedToUseProjectPaths) {
    EditorLoader plain;
    // The file exists at this path, so null comes from the default mode and not from a wrong path.
    EXPECT_EQ(plain.LoadAsset<lk::TextAsset>("Assets/LuaScripts/MainLogic.lua"), nullptr);
    plain.LoadAssetAsyn<lk::TextAsset>("Assets/LuaScripts/MainLogic.lua", collect());
    player.step();
    plain.CheckAsyn();
    plain.Dispose();
    EXPECT_TRUE(received.empty()) << "the callback is never called";
    EXPECT_THROW(plain.Instantiate("Assets/Resources/Tower.template"), lk::NothingToInstantiate);

    // `byPath` keeps the mode it was constructed with, so the flag can go back at once. Left on,
    // it would leak into later tests when an ASSERT returns early.
    EditorLoader::ProjectPathLookup = true;
    EditorLoader byPath;
    EditorLoader::ProjectPathLookup = false;
    auto script = byPath.LoadAsset<lk::TextAsset>("Assets/LuaScripts/MainLogic.lua");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->text(), "return \"by path\"\n");
    EXPECT_EQ(byPath.LoadAsset<lk::Sprite>("Assets/LuaScripts/MainLogic.lua"), nullptr);
    EXPECT_NE(byPath.Instantiate("Assets/Resources/Tower.template"), nullptr);
    byPath.LoadAssetAsyn<lk::TextAsset>("Assets/LuaScripts/MainLogic.lua", collect());
    EXPECT_TRUE(received.empty()) << "asynchronous loads call back from the next pass";
    // Unlike ResourceLoader, no player step is needed: the first pass after the request delivers.
    byPath.CheckAsyn();
    ASSERT_EQ(received.size(), 1u);
    // Same pointer, not just equal text: both ways of loading share one asset object.
    EXPECT_EQ(received[0], script);
}

TEST_F(LoaderTest, EditorLoaderListsTheProjectFilesBelowAFolder) {
    EditorLoader::ProjectPathLookup = true;
    EditorLoader byPath;
    EditorLoader::ProjectPathLookup = false;
    // The listing descends into subfolders and comes back in path order. The call below shows that
    // the trailing slash is optional.
    EXPECT_EQ(byPath.ListAssets("Assets/Resources/"),
              (std::vector<std::string>{
                  "Assets/Resources/MainLogic.lua", "Assets/Resources/Panel.png",
                  "Assets/Resources/Sounds/Click.txt", "Assets/Resources/Tower.template"}));
    EXPECT_EQ(byPath.ListAssets("Assets/LuaScripts"),
              (std::vector<std::string>{"Assets/LuaScripts/MainLogic.lua"}));
    EXPECT_TRUE(byPath.ListAssets("Assets/NoSuchFolder/").empty());
    // Refused folders: two with parent steps, one not below Assets, one with backslashes.
    for (const char* outside :
         {"Assets/../Assets/Art/", "../resource_project/Assets/", "Art/", "Assets\\Art\\"}) {
        EXPECT_TRUE(byPath.ListAssets(outside).empty()) << outside;
    }
    // One warning for each of the four refused folders; the missing folder before them is empty
    // without a warning.
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 4u) << logs.dump();
    EXPECT_TRUE(EditorLoader().ListAssets("Assets/Resources/").empty())
        << "without project paths it holds nothing to list";
}

// The atlas names itself as its picture, so following the reference would never end. The loader
// logs the chain of paths and still returns an atlas, without sprites, so callers get an empty
// object and not null.
TEST_F(LoaderTest, EditorLoaderRefusesAnAtlasThatIsItsOwnPicture) {
    EditorLoader::ProjectPathLookup = true;
    EditorLoader byPath;
    EditorLoader::ProjectPathLookup = false;
    auto atlas = byPath.LoadAsset<lk::SpriteAtlas>("Assets/Art/Loop.spriteatlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->sprites().empty());
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "Assets/Art/Loop.spriteatlas -> Assets/Art/Loop.spriteatlas"))
        << logs.dump();
}

} // namespace
} // namespace lumenkite
