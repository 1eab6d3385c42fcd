// What hot reload needs of the files: the watcher notices changed and new files (through links
// too), and the store gives the held text and sprite their new content in place.

#include "common/TempFolder.h"
#include "engine/assets/Picture.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FileWatcher.h"
#include "support/PlayerFixture.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

namespace stdfs = std::filesystem;

Picture solid(int side, std::uint8_t red) {
    Picture p;
    p.width = side;
    p.height = side;
    for (int i = 0; i < side * side; ++i) {
        p.rgba.insert(p.rgba.end(), {red, 0, 0, 255});
    }
    return p;
}

// Writes `bytes` and moves the file's time on, so the change shows even within one clock tick.
void rewrite(const stdfs::path& file, const std::string& bytes) {
    auto before = stdfs::last_write_time(file);
    ASSERT_TRUE(fs::writeFileAtomic(file, bytes));
    stdfs::last_write_time(file, before + std::chrono::seconds(2));
}

class HotReloadFilesTest : public test::PlayerTest {
protected:
    HotReloadFilesTest() {
        stdfs::create_directories(temp.path() / "Assets/Resources");
        stdfs::create_directories(temp.path() / "Assets/LuaScripts");
        EXPECT_TRUE(fs::writeFileAtomic(temp.path() / "Assets/LuaScripts/Game.lua", "return 1"));
        stdfs::create_symlink("../LuaScripts/Game.lua", temp.path() / "Assets/Resources/Game.lua");
        EXPECT_TRUE(savePicturePng(solid(4, 200), temp.path() / "Assets/Resources/kite.png"));
    }

    test::TempFolder temp;
};

TEST_F(HotReloadFilesTest, ChangedFilesAreSeenAndHeldAssetsTakeTheNewContent) {
    ResourceStore store(temp.path());
    fs::FileWatcher watcher(temp.path() / "Assets");
    auto text = store.load<TextAsset>("Game");
    auto sprite = store.load<Sprite>("kite");
    ASSERT_TRUE(text && sprite);
    EXPECT_TRUE(watcher.changes().empty());

    rewrite(temp.path() / "Assets/LuaScripts/Game.lua", "return 2");
    ASSERT_TRUE(savePicturePng(solid(8, 50), temp.path() / "Assets/Resources/kite.png"));
    stdfs::last_write_time(temp.path() / "Assets/Resources/kite.png",
                           stdfs::last_write_time(temp.path() / "Assets/Resources/kite.png") +
                               std::chrono::seconds(2));
    std::vector<std::string> changed = watcher.changes();
    // The link changes with its file.
    EXPECT_EQ(changed,
              (std::vector<std::string>{"Assets/LuaScripts/Game.lua", "Assets/Resources/Game.lua",
                                        "Assets/Resources/kite.png"}));
    EXPECT_EQ(store.reload(changed),
              (std::vector<std::string>{"Assets/Resources/Game.lua", "Assets/Resources/kite.png"}));
    EXPECT_EQ(text->text(), "return 2");
    EXPECT_EQ(store.load<TextAsset>("Game"), text);
    EXPECT_EQ(sprite->width(), 8);
    EXPECT_EQ(sprite->pixel(0, 0)[0], 50);
    EXPECT_TRUE(watcher.changes().empty());

    // A new file gets its name.
    ASSERT_TRUE(fs::writeFileAtomic(temp.path() / "Assets/Resources/extra.txt", "new"));
    changed = watcher.changes();
    EXPECT_EQ(changed, std::vector<std::string>{"Assets/Resources/extra.txt"});
    store.reload(changed);
    auto extra = store.load<TextAsset>("extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->text(), "new");
}

} // namespace
} // namespace lk
