// Sprites of atlases in scene files: "atlas:NAME/SPRITE" is found by the atlas's name, from a
// loaded atlas or through the atlas request, and the writer gives the same form back.

#include "engine/assets/SpriteAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/SceneFileReader.h"
#include "engine/serialize/SceneFileWriter.h"
#include "engine/ui/Image.h"
#include "support/PlayerFixture.h"

#include <memory>

using namespace lk;

namespace {

constexpr const char* kScene = R"({"format":"lumenkite-scene","version":1,"objects":[
  {"name":"Buy","components":[{"type":"UIRect"},
   {"type":"Image","fields":{"sprite":"atlas:shop/coin"}}]}]})";

// Builds an atlas with a single sprite named "coin". The picture is 2 by 1 pixels with four bytes
// each, hence the eight bytes. No name is passed for the atlas, so "shop" comes from the file name
// in its path.
std::shared_ptr<SpriteAtlas> shopAtlas() {
    auto picture =
        std::make_shared<const Picture>(Picture{2, 1, std::vector<std::uint8_t>(8, 255)});
    std::vector<std::shared_ptr<Sprite>> sprites = {std::make_shared<Sprite>(
        "coin", "Assets/Art/shop.spriteatlas", picture, PixelRect{1, 0, 1, 1}, Vec2{0.5f, 0.5f})};
    return std::make_shared<SpriteAtlas>("Assets/Art/shop.spriteatlas", std::move(sprites),
                                         std::vector<std::string>{});
}

class AtlasSpriteReferenceTest : public test::PlayerTest {
protected:
    AtlasSpriteReferenceTest() { registerEngineClasses(); }
    // The handler list is shared by the whole process and the handlers capture locals of a test by
    // reference. One left behind would be called by a later test after those locals are gone.
    ~AtlasSpriteReferenceTest() override {
        if (handler != 0) {
            SpriteAtlasRequests::removeHandler(handler);
        }
    }

    // Reads the scene above and returns the image of its first root, or null if there is no root
    // or it has no image.
    const Image* readBuy(Scene& scene) {
        EXPECT_TRUE(readSceneText(kScene, "shop.scene", scene));
        return scene.rootCount() == 0 ? nullptr : scene.root(0)->getComponent<Image>();
    }

    // Zero means that no handler was added, and the destructor then has nothing to remove.
    SpriteAtlasRequests::HandlerId handler = 0;
};

TEST(AtlasSpriteReference, ParsesOnlyTheWholeForm) {
    // The split is at the first slash after the prefix, so "btn/big" stays whole as the sprite
    // name.
    const auto ok = parseAtlasSpriteReference("atlas:ui_common/btn/big");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->atlas, "ui_common");
    EXPECT_EQ(ok->sprite, "btn/big");
    // These lack an atlas name, a sprite name, the slash or the prefix, and the last one shows
    // that the prefix is case-sensitive.
    for (const char* bad : {"atlas:", "atlas:/btn", "atlas:ui_common", "atlas:ui_common/",
                            "Assets/Art/ui.spriteatlas", "ATLAS:ui/btn"}) {
        EXPECT_FALSE(parseAtlasSpriteReference(bad)) << bad;
    }
}

TEST_F(AtlasSpriteReferenceTest, AnUnloadedAtlasIsRequestedOnceAndTheSpriteWrittenBack) {
    std::vector<std::string> requested;
    // Keeps the delivered atlas alive after the handler returns, which the second read depends on.
    std::shared_ptr<SpriteAtlas> kept;
    handler = SpriteAtlasRequests::addHandler(
        [&](const std::string& name, const SpriteAtlasRequests::Callback& deliver) {
            requested.push_back(name);
            kept = shopAtlas();
            // Delivers before returning, so the sprite is already in place when the read ends and
            // no frame has to run.
            deliver(kept);
        });
    Scene scene("Shop");
    const Image* buy = readBuy(scene);
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->sprite(), nullptr) << logs.dump();
    EXPECT_EQ(buy->sprite()->name(), "coin");
    EXPECT_EQ(requested, std::vector<std::string>{"shop"});

    // The delivered atlas is loaded content while it is held: a second read asks nobody.
    Scene again("Again");
    const Image* second = readBuy(again);
    ASSERT_NE(second, nullptr);
    // Compares pointers: both images share one sprite object, not two equal copies.
    EXPECT_EQ(second->sprite(), buy->sprite());
    EXPECT_EQ(requested.size(), 1u);

    // The writer puts a space after the colon where the input had none, so the match comes from
    // newly written text.
    EXPECT_NE(writeSceneText(scene).find(R"("sprite": "atlas:shop/coin")"), std::string::npos)
        << writeSceneText(scene);
}

// Covers the two ways a reference can fail. Either the request brings no atlas, or the atlas is
// there but lacks the sprite.
TEST_F(AtlasSpriteReferenceTest, AMissingAtlasOrSpriteReadsAsNoneWithAWarning) {
    handler = SpriteAtlasRequests::addHandler(
        [](const std::string&, const SpriteAtlasRequests::Callback& deliver) { deliver(nullptr); });
    Scene scene("Shop");
    const Image* buy = readBuy(scene);
    ASSERT_NE(buy, nullptr);
    // The image component itself still loads, with no sprite set.
    EXPECT_EQ(buy->sprite(), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Warning,
                              "Sprite atlas 'shop' is not loaded and the atlas request delivered "
                              "none"))
        << logs.dump();

    // Must stay in scope during the read below, as an atlas counts as loaded while somebody holds
    // it.
    std::shared_ptr<SpriteAtlas> loaded = shopAtlas();
    // Announces the atlas without a request. The handler above still delivers null, so the
    // different warning shows that this atlas was the one found.
    SpriteAtlasRequests::noteLoaded(loaded);
    constexpr const char* kOther = R"({"format":"lumenkite-scene","version":1,"objects":[
      {"name":"Sell","components":[{"type":"Image","fields":{"sprite":"atlas:shop/gem"}}]}]})";
    Scene other("Other");
    EXPECT_TRUE(readSceneText(kOther, "other.scene", other));
    EXPECT_TRUE(logs.contains(log::Level::Warning, "Sprite atlas 'shop' has no sprite 'gem'"))
        << logs.dump();
}

} // namespace
