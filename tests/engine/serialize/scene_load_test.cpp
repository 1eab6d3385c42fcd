/*
 * Registers scene files with the player's scene list and loads them by name, at once or over
 * several frames. The loaded scenes are then checked for complete building before their components
 * wake. Sample components record what they saw on waking, which is how the order becomes visible
 * afterwards. Failing loads are judged by a null scene together with the reason in the log.
 */
#include "engine/filesystem/FileIO.h"
#include "engine/serialize/FileSceneSource.h"
#include "serialize/SampleComponents.h"
#include "support/PlayerFixture.h"

using namespace lk;
using namespace lk::test;

namespace {

class SceneLoadTest : public PlayerTest {
protected:
    SceneLoadTest() {
        registerSampleComponents();
        // Both "Level" and the "Extra" scene in the subfolder must be counted, so the search has
        // to go below the top folder.
        EXPECT_EQ(registerSceneFolder(player.scenes(), LK_TEST_DATA_DIR "/scenes"), 2u);
    }

    // The probe of Level.scene saw the whole scene when it woke.
    void expectWokeAfterBuild(Scene* scene) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->path(), LK_TEST_DATA_DIR "/scenes/Level.scene");
        ASSERT_EQ(scene->rootCount(), 2u);
        Probe* probe = scene->root(0)->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->awakeCount, 1);
        // Waking objects as they are created would record 1 here, because the second root would
        // not exist yet.
        EXPECT_EQ(probe->rootsAtAwake, 2u);
        EXPECT_EQ(probe->otherSpeedAtAwake, 8.0f);
        EXPECT_EQ(scene->root(1)->transform().localPosition(), Vec3(4, 5, 6));
        EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
    }
};

TEST_F(SceneLoadTest, FolderScenesLoadByStemAndWakeOnlyWhenBuilt) {
    EXPECT_TRUE(player.scenes().hasScene("Extra")); // from a subfolder
    expectWokeAfterBuild(player.scenes().loadScene("Level"));

    // Asynchronously: parsed on a worker, built and woken on the main thread.
    std::shared_ptr<AsyncOperation> op = player.scenes().loadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    // The limit of 100 frames makes a load that never finishes fail the assertion below instead of
    // hanging the run. Frames must be run because the scene is built on the main thread.
    for (int i = 0; i < 100 && !op->isDone(); ++i) {
        frames(1);
    }
    ASSERT_TRUE(op->isDone());
    expectWokeAfterBuild(player.scenes().getSceneByName("Level"));
}

TEST_F(SceneLoadTest, TwoLoadsOfTheSameSceneAtOnceBothBuildIt) {
    // Additive mode lets both results stay loaded, so neither load may replace the other or be
    // merged with it.
    auto first = player.scenes().loadSceneAsync("Level", LoadSceneMode::Additive);
    auto second = player.scenes().loadSceneAsync("Level", LoadSceneMode::Additive);
    for (int i = 0; i < 100 && !(first->isDone() && second->isDone()); ++i) {
        frames(1);
    }
    ASSERT_TRUE(first->isDone() && second->isDone());
    std::size_t levels = 0;
    // Both scenes have the same name, and a lookup by name returns a single scene, so the list is
    // walked and counted.
    for (std::size_t i = 0; i < player.scenes().sceneCount(); ++i) {
        Scene* s = player.scenes().getSceneAt(i);
        if (s->name() == "Level") {
            ++levels;
            EXPECT_EQ(s->rootCount(), 2u);
        }
    }
    EXPECT_EQ(levels, 2u);
    EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
}

TEST_F(SceneLoadTest, MissingOrBrokenFilesFailTheLoadWithTheReason) {
    auto dir = std::filesystem::temp_directory_path() / "lk_scene_load_test";
    std::filesystem::create_directories(dir);
    // The text stops after a key, so the file opens normally and fails in the JSON parser.
    // "Gone.scene" is never written and fails earlier, at reading.
    Result<void> wrote = fs::writeFileAtomic(dir / "Broken.scene", "{\"format\": ");
    ASSERT_TRUE(wrote) << wrote.error();
    player.scenes().registerScene("Broken",
                                  std::make_shared<FileSceneSource>(dir / "Broken.scene"));
    player.scenes().registerScene("Gone", std::make_shared<FileSceneSource>(dir / "Gone.scene"));

    EXPECT_EQ(player.scenes().loadScene("Broken"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Broken.scene: malformed JSON at byte"))
        << logs.dump();
    EXPECT_EQ(player.scenes().loadScene("Gone"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Gone.scene")) << logs.dump();
    // A folder that is not there registers nothing and logs an error; the call still returns
    // normally.
    EXPECT_EQ(registerSceneFolder(player.scenes(), dir / "nowhere"), 0u);
    EXPECT_TRUE(logs.contains(log::Level::Error, "does not exist")) << logs.dump();
    std::filesystem::remove_all(dir);
}

} // namespace
