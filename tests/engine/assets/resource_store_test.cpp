/*
 * Runs a ResourceStore against the shared asset project and checks the two ways into it: names,
 * which are looked up below Resources folders and may stand for several files, and full asset
 * paths. Synchronous loads, references between assets and asynchronous requests share the store's
 * cache, and unloadUnusedAssets drops from it what is not held elsewhere. Asynchronous requests
 * complete when a frame runs, so those tests call frames(1) before they expect a finished request.
 * The last test writes its own project into a temporary folder, with assets that refer to
 * themselves.
 */
#include "TestSettings.h"
#include "common/TempFolder.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "support/PlayerFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace lk {
namespace {

// The store is a member, so each test starts with an empty cache and isCached reflects that test's
// own loads.
class ResourceStoreTest : public test::PlayerTest {
protected:
    void SetUp() override { test::registerTestAssetClasses(); }
    ResourceStore store{test::assetProject()};
};

std::string textOf(const std::shared_ptr<Asset>& asset) {
    auto text = assetAs<TextAsset>(asset);
    return text ? std::string(text->text()) : "<none>";
}

TEST_F(ResourceStoreTest, NamesArePathsBelowAnyResourcesFolderWithoutExtension) {
    // ui/button is listed once although three files share it, and broken is listed although its
    // file cannot be loaded.
    EXPECT_EQ(store.names(),
              (std::vector<std::string>{"MainLogic", "broken", "data/settings", "deep/nested/level",
                                        "prefab/thing", "ui/atlas", "ui/button"}));
    // One name in two Resources folders and of two kinds: tried in asset path order.
    EXPECT_EQ(store.pathsOf("ui/button"),
              (std::vector<std::string>{"Assets/Art/Resources/ui/button.txt",
                                        "Assets/Resources/ui/button.png",
                                        "Assets/Resources/ui/button.txt"}));
    EXPECT_EQ(textOf(store.load("deep/nested/level")), "{\"level\": 7}\n");
    EXPECT_EQ(textOf(store.load("MainLogic")), "return 1\n");
}

TEST_F(ResourceStoreTest, LoadByNameGivesTheFirstFileOfTheWantedClass) {
    EXPECT_EQ(textOf(store.load("ui/button")), "from art");
    EXPECT_EQ(textOf(store.load<TextAsset>("ui/button")), "from art");
    // The text from the Art folder comes first in path order but is no Sprite, so the search goes
    // on to button.png. For SpriteAtlas none of the three files fits and the answer is null.
    auto sprite = store.load<Sprite>("ui/button");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->assetPath(), "Assets/Resources/ui/button.png");
    EXPECT_EQ(store.load<SpriteAtlas>("ui/button"), nullptr);
}

TEST_F(ResourceStoreTest, NamesWithExtensionsOrOutsideResourcesFindNothing) {
    // In turn: a name with its extension, two forms of a file outside Resources, a full asset
    // path, the last part of a longer name, an empty name, and a folder.
    for (const char* name : {"ui/button.png", "Misc/plain", "plain", "Assets/Resources/MainLogic",
                             "button", "", "ui"}) {
        EXPECT_EQ(store.load(name), nullptr) << name;
    }
    // A name that matches no file is an ordinary answer and logs nothing, unlike a file that is
    // found but cannot be loaded.
    EXPECT_EQ(logs.size(), 0u) << logs.dump();
}

TEST_F(ResourceStoreTest, AFileThatCannotBeLoadedIsLoggedWithItsPath) {
    EXPECT_EQ(store.load("broken"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Assets/Resources/broken.png")) << logs.dump();
}

TEST_F(ResourceStoreTest, AssetsAreCachedAndReferencesResolveThroughTheStore) {
    auto atlas = store.load<SpriteAtlas>("ui/atlas");
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(atlas->sprite("top_left"));
    // The atlas's picture came in through the store, so it is cached under its own path and can be
    // shared.
    EXPECT_TRUE(store.isCached("Assets/Art/UI/pic.png"));
    EXPECT_EQ(store.load<SpriteAtlas>("ui/atlas"), atlas);

    auto settings = store.load<test::TestSettings>("data/settings");
    ASSERT_TRUE(settings);
    // The icon is the very object the store hands out for that path, so assets naming the same
    // picture share one sprite.
    EXPECT_EQ(settings->icon, store.loadPath("Assets/Art/UI/pic.png"));
    EXPECT_EQ(settings->afterLoadCalls, 1);
}

TEST_F(ResourceStoreTest, PathsThatLeaveTheProjectAreRefused) {
    // A '..' step, an absolute path, backslashes, and a relative path that does not start in
    // Assets.
    for (const char* path :
         {"Assets/../secret.txt", "/etc/hostname", "Assets\\Misc\\plain.txt", "Other/plain.txt"}) {
        // A new capture for each path, so a message about an earlier one cannot satisfy the check.
        log::Capture local;
        EXPECT_EQ(store.loadPath(path), nullptr) << path;
        EXPECT_TRUE(local.contains(log::Level::Error, path)) << local.dump();
    }
}

TEST_F(ResourceStoreTest, UnloadUnusedAssetsKeepsWhatIsHeld) {
    auto held = store.load("MainLogic");
    // The result is dropped at once, which leaves the cache as its holder and makes it eligible
    // for unloading.
    store.load("deep/nested/level");
    auto atlas = store.load<SpriteAtlas>("ui/atlas"); // its picture is cached too
    ASSERT_TRUE(atlas);
    EXPECT_EQ(store.unloadUnusedAssets(), 2u); // the level and the atlas's picture
    EXPECT_TRUE(store.isCached("Assets/Resources/MainLogic.lua"));
    EXPECT_TRUE(store.isCached("Assets/Resources/ui/atlas.spriteatlas"));
    EXPECT_FALSE(store.isCached("Assets/Resources/deep/nested/level.json"));
    EXPECT_FALSE(store.isCached("Assets/Art/UI/pic.png"));
    EXPECT_TRUE(atlas->sprite("top_left")->picture()); // the sprites keep their pixels
    EXPECT_EQ(store.load("MainLogic"), held);
    // These were the last holders outside the cache, so the next call drops two entries, the
    // script and the atlas.
    held.reset();
    atlas.reset();
    EXPECT_EQ(store.unloadUnusedAssets(), 2u);
    EXPECT_FALSE(store.isCached("Assets/Resources/MainLogic.lua"));
}

TEST_F(ResourceStoreTest, AsyncLoadCompletesOnTheNextFrameNeverInsideTheCall) {
    std::shared_ptr<AssetRequest> request = store.loadAsync("ui/button", Sprite::staticClass());
    bool handled = false;
    // Attaching the handler after the call is early enough, because completion waits for the next
    // frame.
    request->onCompleted([&](AsyncOperation&) { handled = true; });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    EXPECT_FALSE(store.isCached("Assets/Resources/ui/button.png"));
    frames(1);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(handled);
    auto sprite = request->assetAs<Sprite>();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->assetPath(), "Assets/Resources/ui/button.png");
    EXPECT_EQ(store.load<Sprite>("ui/button"), sprite); // cached like a synchronous load
}

TEST_F(ResourceStoreTest, AsyncLoadsOfMissingCachedAndSeveralNames) {
    auto cached = store.load("MainLogic");
    // An asset that is already cached and a name that finds nothing wait for the frame as well, so
    // callers see the same order of events in all these cases.
    auto again = store.loadAsync("MainLogic");
    auto missing = store.loadAsync("ui/button.png");
    auto atlas = store.loadAsync("ui/atlas");
    EXPECT_FALSE(again->isDone());
    EXPECT_FALSE(missing->isDone());
    frames(1);
    EXPECT_TRUE(again->isDone() && missing->isDone() && atlas->isDone());
    EXPECT_EQ(again->asset(), cached);
    // A missing name still completes its request; the null asset is what tells the caller.
    EXPECT_EQ(missing->asset(), nullptr);
    auto loaded = atlas->assetAs<SpriteAtlas>();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->sprite("bottom_row"));
}

TEST_F(ResourceStoreTest, WaitForAssetFinishesAPendingLoadAtOnce) {
    auto request = store.loadAsync("MainLogic");
    // No frame has run yet, so the load has to finish inside this call.
    EXPECT_EQ(textOf(request->waitForAsset()), "return 1\n");
    EXPECT_FALSE(request->isDone()); // the frame loop still completes it
    frames(1);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(textOf(request->asset()), "return 1\n");
}

// An atlas whose picture is `picture`, and a template whose Image shows `sprite`.
std::string atlasOf(const std::string& picture) {
    return R"({"format":"lumenkite-atlas","version":1,"pictures":[{"path":")" + picture +
           R"(","sprites":[{"name":"s","rect":[0,0,1,1]}]}]})";
}
std::string templateShowing(const std::string& sprite) {
    return R"({"format":"lumenkite-template","version":1,"objects":[{"id":1,"name":"T",
        "components":[{"type":"Image","id":2,"fields":{"sprite":")" +
           sprite + R"("}}]}]})";
}

TEST_F(ResourceStoreTest, AssetsThatReferToThemselvesAreRefusedWithTheChainNamed) {
    test::TempFolder project;
    // The folders are made first because ofstream does not create them. The temporary stream
    // closes at the end of its statement, so the text is on disk before a store reads it.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((project.path() / path).parent_path());
        std::ofstream(project.path() / path) << text;
    };
    const std::string self = "Assets/Resources/self.spriteatlas";
    const std::string selfTemplate = "Assets/Resources/selfie.template";
    const std::string ringA = "Assets/Resources/ring_a.spriteatlas";
    const std::string ringB = "Assets/Resources/ring_b.template";
    // The first two files name themselves, a chain of one step. The ring takes two steps and
    // crosses asset kinds: the atlas names the template as its picture, and the template's Image
    // names the atlas.
    write(self, atlasOf(self));
    write(selfTemplate, templateShowing(selfTemplate));
    write(ringA, atlasOf(ringB));
    write(ringB, templateShowing(ringA));
    ResourceStore cyclic(project.path());

    struct Case {
        std::string name;
        std::string chain;
    };
    for (const Case& c :
         {Case{"self", self + " -> " + self}, Case{"selfie", selfTemplate + " -> " + selfTemplate},
          Case{"ring_a", ringA + " -> " + ringB + " -> " + ringA}}) {
        log::Capture local;
        std::shared_ptr<Asset> asset = cyclic.load(c.name); // overflowed the stack before
        EXPECT_TRUE(local.contains(log::Level::Error, "refers to itself through " + c.chain))
            << c.name << "\n"
            << local.dump();
        // The load may still return an asset. If it is an atlas, it has to be without sprites,
        // since its one picture entry led back into the chain.
        if (auto atlas = assetAs<SpriteAtlas>(asset)) {
            EXPECT_TRUE(atlas->sprites().empty()) << c.name;
        }
    }
    ResourceStore fresh(project.path()); // nothing cached: the ring is met on the main thread
    log::Capture local;
    auto request = fresh.loadAsync("ring_a");
    frames(1);
    // The refused ring must not leave the request pending.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(local.contains(log::Level::Error, ringA + " -> " + ringB + " -> " + ringA))
        << local.dump();
}

} // namespace
} // namespace lk
