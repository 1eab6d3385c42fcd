/*
 * Tests AddressableLoader and the synchronous providers on a prepared project, where pending work
 * moves on when frames() runs the player. After an initialisation that takes a frame, the
 * synchronous providers finish a load inside the call, so LoadAsset can return the asset; a load
 * still under way makes it throw. A second fixture switches the catalog to providers that finish
 * on later frames. The closing tests call the providers and SyncAddressables directly.
 */
#include "engine/addressable/BundleProviders.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/scene/SceneObject.h"
#include "resources/addressable/SyncAddressables.h"
#include "resources/addressable/SyncBundleProvider.h"
#include "resources/addressable/SyncBundledAssetProvider.h"
#include "resources/loaders/AddressableLoader.h"
#include "support/AddressableProject.h"

#include <gmock/gmock.h>

namespace lumenkite {
namespace {

using test::kPrefabPath;
using test::kScriptPath;
using test::kTablePath;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The message of what `call` throws, or "" when it throws nothing.
template <class F>
std::string thrownBy(F&& call) {
    // Catches what derives from std::exception; anything else passes through and fails the test.
    // An exception with an empty message would look like no exception, so callers compare text.
    try {
        call();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "";
}

class AddressableLoaderTest : public test::AddressableProject {
protected:
    void initLoader() {
        // Init merely starts the initialisation, and the frame completes it.
        loader.Init();
        frames(1);
        ASSERT_TRUE(loader.IsInit());
    }
    AddressableLoader loader;
};

TEST_F(AddressableLoaderTest, IsInitOnlyOnceTheCatalogIsReadThenSyncLoadsAreServed) {
    loader.Init();
    EXPECT_FALSE(loader.IsInit());
    // Before the initialisation is done a synchronous load cannot finish.
    EXPECT_EQ(thrownBy([&] { loader.LoadAsset<lk::TextAsset>(kScriptPath); }),
              std::string("Sync LoadAsset failed to load in a sync way! ") + kScriptPath);
    frames(1);
    ASSERT_TRUE(loader.IsInit());
    // The same path that threw above now loads, so a request made too early does no lasting harm.
    auto script = loader.LoadAsset<lk::TextAsset>(kScriptPath);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->text(), "print('hello')");
    auto table = loader.LoadAsset<lk::TextAsset>(kTablePath);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text(), R"([{"ID":1}])");
}

TEST_F(AddressableLoaderTest, NullResultMessagesCarryTheFailureOnlyWhenThereIsOne) {
    initLoader();
    // The provider finds no sprite there: no result, no failure, no tail.
    EXPECT_EQ(thrownBy([&] { loader.LoadAsset<lk::Sprite>(kTablePath); }),
              std::string("Sync LoadAsset has null result ") + kTablePath);
    // An unknown key fails with the reason.
    std::string unknown = thrownBy([&] { loader.LoadAsset<lk::TextAsset>("Assets/none.lua"); });
    // The start and the reason are matched separately, which leaves the wording between them free.
    EXPECT_THAT(unknown, StartsWith("Sync LoadAsset has null result Assets/none.lua Exception: "));
    EXPECT_THAT(unknown, HasSubstr("no location for the key 'Assets/none.lua'"));
    EXPECT_THAT(thrownBy([&] { loader.Instantiate("Assets/none.template"); }),
                StartsWith("Sync Instantiate has null result Assets/none.template Exception: "));
}

TEST_F(AddressableLoaderTest, AMissingBundleFileIsLoggedAndTheLoadFailsWithItsDependency) {
    // The catalog still lists the bundle, so initialisation succeeds and the loss shows when the
    // table is first asked for.
    std::filesystem::remove(project.path() / "StreamingAssets/aa/Android/tables.bundle");
    initLoader();
    std::string message = thrownBy([&] { loader.LoadAsset<lk::TextAsset>(kTablePath); });
    EXPECT_THAT(message, StartsWith(std::string("Sync LoadAsset has null result ") + kTablePath +
                                    " Exception: Dependency Exception"));
    // The failure is reported twice: the log names the bundle file, while the exception names the
    // asset and its dependency.
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Error, "the bundle failed " + project.path().string() +
                                                 "/StreamingAssets/aa/Android/tables.bundle"))
        << logs.dump();
}

// Content served by the system's own providers completes on later frames.
class LaterProvidersTest : public AddressableLoaderTest {
protected:
    void SetUp() override {
        // The base creates the project, so it has to run before the catalog can be edited. Both
        // come before Init, which reads the catalog.
        AddressableLoaderTest::SetUp();
        // The quotes are part of the searched text, so a whole JSON string is replaced and not a
        // piece of a longer one.
        editCatalog("\"SyncBundleProvider\"", "\"lk.BundleProvider\"");
        editCatalog("\"SyncBundledAssetProvider\"", "\"lk.BundledAssetProvider\"");
    }
};

TEST_F(LaterProvidersTest, SyncLoadFailsAndAsyncLoadsSharingAHandleCallOnlyTheLaterCallback) {
    initLoader();
    EXPECT_EQ(thrownBy([&] { loader.LoadAsset<lk::TextAsset>(kTablePath); }),
              std::string("Sync LoadAsset failed to load in a sync way! ") + kTablePath);
    // The failed sync load left its operation under way: both requests share it, and its hash.
    int first = 0;
    std::vector<std::shared_ptr<lk::Asset>> second;
    loader.LoadAssetAsyn<lk::TextAsset>(kTablePath, [&](std::shared_ptr<lk::Asset>) { ++first; });
    loader.LoadAssetAsyn<lk::TextAsset>(kTablePath,
                                        [&](std::shared_ptr<lk::Asset> a) { second.push_back(a); });
    // Two requests give one entry, because entries are keyed by the operation and both share it.
    // The second callback takes the place of the first, which is why `first` is still 0 after six
    // frames.
    EXPECT_EQ(loader.mAssetLoadingDic.size(), 1u);
    frames(6);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(second[0]);
    EXPECT_EQ(second[0]->assetPath(), kTablePath);
    EXPECT_TRUE(loader.mAssetLoadingDic.empty());
    // Once loaded, a new request gets the asset on a later frame, never inside the call.
    std::shared_ptr<lk::Asset> again;
    loader.LoadAssetAsyn<lk::TextAsset>(kTablePath,
                                        [&](std::shared_ptr<lk::Asset> a) { again = a; });
    EXPECT_FALSE(again);
    frames(2);
    // The pointers are equal: the later request got the asset already loaded, not a second copy.
    EXPECT_EQ(again, second[0]);
}

TEST_F(AddressableLoaderTest, InstancesAreMadeWithOrWithoutCallbackAndReleasedThroughTheSystem) {
    initLoader();
    lk::SceneObject* made = loader.Instantiate(kPrefabPath);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Tower(Clone)");
    EXPECT_EQ(loader.Instantiate(*made), nullptr); // this back-end makes no copies of objects

    // Without a callback the instance is still made, and nothing hands it to the test. It is found
    // below among the scene's root objects.
    loader.InstantiateAsyn(kPrefabPath, nullptr);
    lk::SceneObject* delivered = nullptr;
    loader.InstantiateAsyn(kPrefabPath, [&](lk::SceneObject* o) { delivered = o; });
    frames(2);
    ASSERT_NE(delivered, nullptr);
    std::vector<lk::SceneObject*> clones;
    for (lk::SceneObject* root : player.scenes().activeScene()->rootObjects()) {
        if (root->name() == "Tower(Clone)") {
            clones.push_back(root);
        }
    }
    // One from the synchronous call and two from the asynchronous ones: 1 + 2 = 3.
    ASSERT_EQ(clones.size(), 3u);

    // The template's bundle stays loaded while an instance uses it, and goes with the last.
    auto prefabsLoaded = [] {
        // Compares the end of the source, so the folder in front of the file name plays no part.
        for (const auto& bundle : lk::AssetBundle::allLoadedAssetBundles()) {
            if (bundle->source().ends_with("prefabs.bundle")) {
                return true;
            }
        }
        return false;
    };
    // A handle can be asked whether its object still exists. Once the object is destroyed, `made`
    // may no longer be followed, and the loop below uses it for comparison alone.
    lk::Handle<lk::SceneObject> gone(made);
    loader.DestoryInstance(made);
    loader.DestoryInstance(delivered);
    frames(1);
    EXPECT_FALSE(gone);
    // Two of the three instances are gone, and the one left is enough to keep the bundle open.
    EXPECT_TRUE(prefabsLoaded());
    for (lk::SceneObject* clone : clones) {
        if (clone != made && clone != delivered) {
            loader.DestoryInstance(clone);
        }
    }
    // No frame runs before this check: releasing the last instance closes the bundle within the
    // call.
    EXPECT_FALSE(prefabsLoaded());
}

TEST(SyncBundleProviderTest, ReleaseOfANullBundleWarnsAndANullLocationIsRefused) {
    lk::log::Capture logs;
    SyncBundleProvider provider;
    lk::addressable::ResourceLocation location;
    location.internalId = "/data/aa/Android/ui.bundle";
    // A release with no bundle is what follows a failed load, so it warns and returns. A null
    // location, tried below, throws instead.
    provider.Release(&location, {});
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Warning,
                      "Releasing null asset bundle from location /data/aa/Android/ui.bundle."
                      "  This is an indication that the bundle failed to load."))
        << logs.dump();
    EXPECT_THROW(provider.Release(nullptr, {}), std::invalid_argument);
}

TEST(SyncBundledAssetProviderTest, TheBundleComesFromTheFirstBundleResource) {
    using Op = SyncBundledAssetProvider::InternalOp;
    // A missing list, like the empty one below, means no bundle and is answered with null, not
    // with an exception.
    EXPECT_EQ(Op::LoadBundleFromDependecies(nullptr), nullptr);
    std::vector<std::any> results;
    EXPECT_EQ(Op::LoadBundleFromDependecies(&results), nullptr);
    // The number in front of the resource must be tolerated: a dependency result of another type
    // is no error.
    results = {std::any(42), std::any(lk::addressable::BundleResourcePtr(
                                 std::make_shared<lk::addressable::BundleResource>(nullptr)))};
    EXPECT_EQ(Op::LoadBundleFromDependecies(&results), nullptr); // a resource that holds none
}

TEST_F(AddressableLoaderTest, SyncAddressablesIsReadyOnceInitialisedAndInstantiatesAtOnce) {
    // The flag is static and outlasts a test. It is cleared here so that the exception below does
    // not depend on which tests ran before, and again at the end for those that follow.
    SyncAddressables::s_Initialized = false;
    EXPECT_EQ(thrownBy([] { SyncAddressables::Instantiate(kPrefabPath, nullptr, false); }),
              "Whoa there friend!  We haven't init'd yet!");
    SyncAddressables::Init();
    EXPECT_FALSE(SyncAddressables::Ready());
    frames(2);
    EXPECT_TRUE(SyncAddressables::Ready());
    lk::SceneObject* parent = lk::SceneObject::create("Parent");
    // No frame runs between this call and the checks, so the instance must exist and hang under
    // the parent as soon as the call returns.
    lk::SceneObject* made = SyncAddressables::Instantiate(kPrefabPath, &parent->transform(), false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &parent->transform());
    SyncAddressables::s_Initialized = false;
}

} // namespace
} // namespace lumenkite
