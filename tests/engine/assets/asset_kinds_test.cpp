/*
 * Loads each kind of asset from project files or from bytes in memory and checks the content, the
 * class and the errors logged on failure. Most tests go through loadFixture or loadAssetFromBytes,
 * narrow the result with assetAs and then read the typed asset. Atlases also need a resolver to
 * fetch the pictures they name, which PictureFiles supplies. Failures show up as a null asset and
 * a logged message, so those tests hold a log::Capture while they load.
 */
#include "TestSettings.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Picture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/serialize/ObjectTemplate.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace lk {
namespace {

std::filesystem::path projectFile(const std::string& assetPath) {
    return std::filesystem::path(test::assetProject()) / assetPath;
}

// Two paths go in: where the file lies on disk, and the project path that the asset reports and
// errors name. The resolver may stay null for files that refer to no other asset.
std::shared_ptr<Asset> loadFixture(const std::string& assetPath, AssetResolver* assets = nullptr) {
    return loadAssetFile(projectFile(assetPath), assetPath, assets);
}

// Hands out the project's pictures by asset path, as a store or bundle does for an atlas.
class PictureFiles final : public AssetResolver {
public:
    // Loads the picture anew on each call and keeps no copy. An asset of another class than the
    // wanted one counts as not found, so a caller can rely on the class of what it gets.
    std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc& wanted) override {
        ++calls;
        std::shared_ptr<Asset> a = loadFixture(path);
        return a && wanted.isInstance(*a) ? a : nullptr;
    }
    int calls = 0;
};

using Rgba = std::array<std::uint8_t, 4>;

TEST(AssetKinds, TextKeepsBytesAndDropsOnlyTheByteOrderMarkFromText) {
    auto lua = assetAs<TextAsset>(loadFixture("Assets/Resources/MainLogic.lua"));
    ASSERT_TRUE(lua);
    EXPECT_EQ(lua->text(), "return 1\n");
    // The name is the file name without folders and extension, while assetPath() keeps the whole
    // path.
    EXPECT_EQ(lua->name(), "MainLogic");
    EXPECT_EQ(lua->assetPath(), "Assets/Resources/MainLogic.lua");

    auto bom = assetAs<TextAsset>(loadFixture("Assets/Misc/bom.txt"));
    ASSERT_TRUE(bom);
    // The literal works because "w" is no hex digit: a letter from a to f right after \xBF would
    // be read as part of the escape.
    EXPECT_EQ(bom->bytes(), "\xEF\xBB\xBFwith bom");
    EXPECT_EQ(bom->text(), "with bom");

    // No file is read here, so the extension alone decides that the bytes are text. ".TXT" shows
    // that its case doesn't matter.
    for (const char* ext : {".lua", ".json", ".txt", ".xml", ".bytes", ".csv", ".TXT"}) {
        std::string path = std::string("Assets/x") + ext;
        auto text = assetAs<TextAsset>(loadAssetFromBytes("a,b", path));
        ASSERT_TRUE(text) << ext;
        EXPECT_EQ(text->bytes(), "a,b");
    }
}

TEST(AssetKinds, PngDecodesToRgbaPixels) {
    auto sprite = assetAs<Sprite>(loadFixture("Assets/Art/UI/pic.png"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), 2);
    EXPECT_EQ(sprite->height(), 2);
    EXPECT_EQ(sprite->pivot(), Vec2(0.5f, 0.5f));
    // Pixels are addressed as x, then y, with y counting down from the top row. The blue pixel at
    // (0, 1) is therefore the lower left one.
    EXPECT_EQ(sprite->pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(sprite->pixel(1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(sprite->pixel(0, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(sprite->pixel(1, 1), (Rgba{255, 255, 255, 128}));
    // 2 x 2 pixels at four bytes each.
    EXPECT_EQ(sprite->pixels().size(), 16u);
}

TEST(AssetKinds, JpegDecodesToItsSizeAndColour) {
    auto sprite = assetAs<Sprite>(loadFixture("Assets/Art/UI/red.jpg"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), 8);
    EXPECT_EQ(sprite->height(), 4);
    Rgba p = sprite->pixel(3, 2);
    // JPEG loses some precision, so the colours may be off by up to 6. It stores no alpha, so that
    // has to be exactly 255.
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 40, 6);
    EXPECT_EQ(p[3], 255);
}

// The pieces of the header are built with explicit lengths because they contain zero bytes, at
// which a plain literal would end. The size bytes 00 01 86 A0 are 100000.
TEST(AssetKinds, HugePictureHeaderIsRefusedBeforeDecoding) {
    // A PNG signature and header chunk stating 100000 x 100000 pixels, and nothing more.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                      std::string("\0\x01\x86\xa0\0\x01\x86\xa0", 8) + std::string(9, '\0');
    // Reading the size needs only the header and succeeds. Decoding must refuse on the strength of
    // that size, as 100000 x 100000 pixels at four bytes each would take 40 billion bytes.
    Result<PictureSize> size = readPictureSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 100000);
    Result<Picture> picture = decodePicture(png);
    ASSERT_FALSE(picture);
    EXPECT_NE(picture.error().find("100000x100000"), std::string::npos) << picture.error();
}

TEST(AssetKinds, AtlasFindsSpritesByNameInItsPicture) {
    PictureFiles pictures;
    auto atlas =
        assetAs<SpriteAtlas>(loadFixture("Assets/Resources/ui/atlas.spriteatlas", &pictures));
    ASSERT_TRUE(atlas);
    // An atlas lists the pictures it needs by asset path, not the sprites cut from them.
    EXPECT_EQ(atlas->dependencies(), std::vector<std::string>{"Assets/Art/UI/pic.png"});
    EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"top_left", "bottom_row"}));

    std::shared_ptr<Sprite> row = atlas->sprite("bottom_row");
    ASSERT_TRUE(row);
    // The rectangle is x, y, width and height, so this sprite is the whole lower row of the 2 x 2
    // picture.
    EXPECT_EQ(row->rect(), (PixelRect{0, 1, 2, 1}));
    EXPECT_EQ(row->pivot(), Vec2(0, 1));
    // A sprite's pixels count from its own corner: (0, 0) here is (0, 1) in the picture, the blue
    // one. Its 2 x 1 pixels make 8 bytes.
    EXPECT_EQ(row->pixel(0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(row->pixel(1, 0), (Rgba{255, 255, 255, 128}));
    EXPECT_EQ(row->pixels().size(), 8u);
    EXPECT_EQ(atlas->sprite("top_left")->pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(atlas->sprite("missing"), nullptr);
}

TEST(AssetKinds, AtlasLeavesOutWhatItsPictureCannotHold) {
    log::Capture logs;
    PictureFiles pictures;
    // The picture is 2 x 2. "ok" at (1, 1) just fits, while "wide" starts at x = 1 and is 2 wide,
    // so it ends at 3. The second "ok" would fit but repeats a name, and the last sprite belongs
    // to a picture that doesn't exist.
    std::string text = R"({"format":"lumenkite-atlas","version":1,"pictures":[
        {"path":"Assets/Art/UI/pic.png","sprites":[
            {"name":"ok","rect":[1,1,1,1]},{"name":"wide","rect":[1,0,2,1]},
            {"name":"ok","rect":[0,0,1,1]}]},
        {"path":"Assets/Art/UI/gone.png","sprites":[{"name":"lost","rect":[0,0,1,1]}]}]})";
    auto atlas = assetAs<SpriteAtlas>(loadAssetFromBytes(text, "Assets/a.spriteatlas", &pictures));
    // One bad entry costs only itself; the atlas still loads with the sprites that are left.
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteNames(), std::vector<std::string>{"ok"});
    // Of two sprites with the same name the first one stays.
    EXPECT_EQ(atlas->sprite("ok")->rect(), (PixelRect{1, 1, 1, 1}));
    // The missing picture is still listed, since the dependencies are what the atlas names and not
    // what was found.
    EXPECT_EQ(atlas->dependencies(),
              (std::vector<std::string>{"Assets/Art/UI/pic.png", "Assets/Art/UI/gone.png"}));
    EXPECT_TRUE(logs.contains(log::Level::Error, "'wide' lies outside")) << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Error, "second sprite named 'ok'")) << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Error, "'Assets/Art/UI/gone.png' cannot be found"))
        << logs.dump();
}

TEST(AssetKinds, AtlasDescriptorWritesAndReadsBack) {
    AtlasDescriptor d;
    // A sprite is given as name, rectangle and pivot. 0.25 and 1 have exact binary forms, so the
    // pivot can be compared for equality after its way through text.
    d.pictures.push_back({"Assets/Art/UI/ui.png", {{"btn", {1, 2, 3, 4}, {0.25f, 1}}}});
    Result<AtlasDescriptor> back = parseAtlasDescriptor(writeAtlasDescriptor(d));
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->pictures.size(), 1u);
    EXPECT_EQ(back->pictures[0].path, "Assets/Art/UI/ui.png");
    ASSERT_EQ(back->pictures[0].sprites.size(), 1u);
    EXPECT_EQ(back->pictures[0].sprites[0].rect, (PixelRect{1, 2, 3, 4}));
    EXPECT_EQ(back->pictures[0].sprites[0].pivot, Vec2(0.25f, 1));
}

TEST(AssetKinds, TemplateLoadsItsHierarchy) {
    auto thing = assetAs<ObjectTemplate>(loadFixture("Assets/Resources/prefab/thing.template"));
    ASSERT_TRUE(thing);
    // The root is checked before it is used, as the lines below go through the pointer.
    ASSERT_NE(thing->root(), nullptr);
    EXPECT_EQ(thing->root()->name(), "Thing");
    EXPECT_EQ(thing->root()->childCount(), 1u);
}

TEST(AssetKinds, TypeTestAndTypeNames) {
    std::shared_ptr<Asset> text = loadFixture("Assets/Misc/plain.txt");
    // assetAs gives null for an asset of another class and also for a null asset, so a failed load
    // can be passed straight to it.
    EXPECT_TRUE(assetAs<TextAsset>(text));
    EXPECT_FALSE(assetAs<Sprite>(text));
    EXPECT_FALSE(assetAs<TextAsset>(nullptr));
    EXPECT_EQ(assetTypeName(*text), "TextAsset");
    // Has to come before the lookups: findAssetClass must also find TestSettings, a class that
    // only the tests have.
    test::registerTestAssetClasses();
    for (const char* name :
         {"Asset", "TextAsset", "Sprite", "SpriteAtlas", "ObjectTemplate", "TestSettings"}) {
        const RecordDesc* cls = findAssetClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->name, name);
    }
    EXPECT_EQ(findAssetClass("Transform"), nullptr); // registered, but no asset
    EXPECT_EQ(findAssetClass("Nothing"), nullptr);
}

// Every way a file can fail gives none and one error that names its path.
TEST(AssetKinds, UnloadableFilesGiveNoneAndAnErrorNamingThePath) {
    // Each key's extension picks the loader that has to fail, and the last two have no loader to
    // pick. The paths must differ because they are the map's keys, hence x and y for the two
    // atlases. The JPEG bytes carry a length because they contain a zero.
    const std::map<std::string, std::string> broken = {
        {"Assets/x.png", "not a picture"},
        {"Assets/x.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
        {"Assets/x.spriteatlas", R"({"format":"lumenkite-atlas","version":1,"pictures":[{}]})"},
        {"Assets/y.spriteatlas", "{"},
        {"Assets/x.template", R"({"format":"lumenkite-template","version":1,"objects":[]})"},
        {"Assets/x.asset", R"({"format":"lumenkite-asset","version":2,"type":"Asset"})"},
        {"Assets/x.unknownkind", "data"},
        {"Assets/noextension", "data"},
    };
    for (const auto& [path, bytes] : broken) {
        // A new capture for each case, so that an error logged by an earlier one can't satisfy the
        // check.
        log::Capture logs;
        EXPECT_EQ(loadAssetFromBytes(bytes, path), nullptr) << path;
        EXPECT_TRUE(logs.contains(log::Level::Error, path)) << path << "\n" << logs.dump();
    }
    log::Capture logs;
    // Here reading the file fails, before any loader sees bytes; the error must still name the
    // asset path.
    EXPECT_EQ(loadFixture("Assets/Misc/missing.txt"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Assets/Misc/missing.txt")) << logs.dump();
}

TEST(AssetKinds, SystemCanAddALoader) {
    AssetLoader shout;
    // A loader is a pair: the class it makes and the function that makes it from the bytes. This
    // one needs no resolver and ignores it.
    shout.assetClass = &TextAsset::staticClass();
    shout.load = [](std::string_view bytes, const std::string& path, AssetResolver*) {
        return std::make_shared<TextAsset>(path, std::string(bytes) + "!");
    };
    // The registry is shared by the whole process, so the loader stays for tests that run later.
    // An extension of its own keeps it from affecting them. It is added in lower case and found
    // for ".SHOUT".
    AssetLoaders::instance().add(".shout", shout);
    auto text = assetAs<TextAsset>(loadAssetFromBytes("hey", "Assets/a.SHOUT"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hey!");
}

TEST(AssetKinds, UnloadReleasesContentAndMarksTheAssetDestroyed) {
    auto sprite = assetAs<Sprite>(loadFixture("Assets/Art/UI/pic.png"));
    ASSERT_TRUE(sprite);
    // The test still holds the sprite, so the object outlives its content. Reading it afterwards
    // has to give null, zero or empty results.
    sprite->unload();
    EXPECT_TRUE(sprite->isDestroying());
    EXPECT_EQ(sprite->picture(), nullptr);
    EXPECT_EQ(sprite->width(), 0);
    EXPECT_TRUE(sprite->pixels().empty());
}

} // namespace
} // namespace lk
