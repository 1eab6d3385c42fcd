/*
 * Checks reading and writing of record assets: JSON text goes through readRecordAsset, or in one
 * test through loadAssetFromBytes, and comes back as a TestSettings whose fields, hook count and
 * logged messages are compared. A small resolver holding one sprite answers picture references, so
 * no store is needed. The tests keep two outcomes apart: a bad field is logged and the asset still
 * loads, while a bad document gives a failed result with a reason. The test classes have to be
 * registered before a read, because the text names its class.
 */
#include "TestSettings.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/RecordAsset.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace lk {
namespace {

// Resolves one picture path, like a store would.
class OneSprite final : public AssetResolver {
public:
    // Both the path and the class asked for have to fit, otherwise the answer is null. The same
    // object comes back each time, which lets the tests compare pointers.
    std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc& wanted) override {
        return path == sprite->assetPath() && wanted.isInstance(*sprite) ? sprite : nullptr;
    }
    // An empty picture is enough here: the tests look at the pointer and the path, not at pixels.
    std::shared_ptr<Sprite> sprite =
        std::make_shared<Sprite>("Assets/Art/UI/pic.png", std::make_shared<Picture>());
};

// The capture is made anew with the fixture for each test, so the error counts below hold that
// test's messages alone.
class RecordAssetTest : public ::testing::Test {
protected:
    void SetUp() override { test::registerTestAssetClasses(); }
    log::Capture logs;
};

TEST_F(RecordAssetTest, ReadsFieldsByClassNameAndCallsTheHook) {
    Result<std::string> text =
        fs::readFile(test::assetProject() + "/Assets/Resources/data/settings.asset");
    ASSERT_TRUE(text);
    OneSprite sprites;
    Result<std::shared_ptr<Asset>> read =
        readRecordAsset(*text, "Assets/Resources/data/settings.asset", &sprites);
    ASSERT_TRUE(read) << read.error();
    auto settings = assetAs<test::TestSettings>(*read);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title, "Level one");
    EXPECT_EQ(settings->waves, (std::vector<std::int32_t>{3, 5, 8}));
    EXPECT_EQ(settings->speed, 1.5f); // left out: the default stays
    EXPECT_EQ(settings->icon, sprites.sprite);
    EXPECT_EQ(settings->afterLoadCalls, 1);
    // The hook needs the filled fields: 3 + 5 + 8 = 16. Run before them, it would not see these
    // waves.
    EXPECT_EQ(settings->totalWaves, 16);
    EXPECT_EQ(settings->name(), "settings");
    EXPECT_EQ(settings->assetPath(), "Assets/Resources/data/settings.asset");
    EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
}

TEST_F(RecordAssetTest, WriteThenReadGivesTheSameAssetAndText) {
    test::TestSettings original;
    // Quotes have to be escaped in JSON and the non-ASCII letters have to survive the round trip.
    original.title = "Ünïcode \"quoted\"";
    original.waves = {1, -2};
    // 0.1f has no exact binary value, so the text needs enough digits for the same float to come
    // back.
    original.speed = 0.1f;
    OneSprite sprites;
    original.icon = sprites.sprite;
    std::string written = writeRecordAsset(original);

    Result<std::shared_ptr<Asset>> read = readRecordAsset(written, "Assets/s.asset", &sprites);
    ASSERT_TRUE(read) << read.error();
    auto back = assetAs<test::TestSettings>(*read);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, original.title);
    EXPECT_EQ(back->waves, original.waves);
    EXPECT_EQ(back->speed, 0.1f);
    EXPECT_EQ(back->icon, sprites.sprite);
    EXPECT_EQ(back->afterLoadCalls, 1);
    // Writing what was read gives the same bytes, so loading and saving an unchanged asset does
    // not alter its text.
    EXPECT_EQ(writeRecordAsset(*back), written);
    EXPECT_NE(written.find("\"type\": \"TestSettings\""), std::string::npos) << written;
}

TEST_F(RecordAssetTest, ALoadThroughTheRegistryIsARecordAsset) {
    std::string text = R"({"format":"lumenkite-asset","version":1,"type":"TestSettings",
                           "fields":{"waves":[2,2]}})";
    // The caller names no reader here; the result still has to be a TestSettings whose hook has
    // run, giving 2 + 2 = 4.
    auto settings = assetAs<test::TestSettings>(loadAssetFromBytes(text, "Assets/a.asset"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->totalWaves, 4);
}

TEST_F(RecordAssetTest, BadFieldsKeepTheirDefaultsAndAreReported) {
    // The title has the wrong type and the waves mix a number with a string, which makes the two
    // errors expected below. The unknown field and the unknown top-level key give warnings
    // instead.
    std::string text = R"({"format":"lumenkite-asset","version":1,"type":"TestSettings",
        "fields":{"title":5,"waves":[1,"x"],"speed":2,"colour":1},"extra":true})";
    Result<std::shared_ptr<Asset>> read = readRecordAsset(text, "Assets/bad.asset");
    ASSERT_TRUE(read) << read.error();
    auto settings = assetAs<test::TestSettings>(*read);
    EXPECT_EQ(settings->title, "untitled");
    // One bad element drops the whole list: the 1 in front of "x" is not kept.
    EXPECT_TRUE(settings->waves.empty());
    EXPECT_EQ(settings->speed, 2.0f);
    EXPECT_EQ(settings->afterLoadCalls, 1);
    EXPECT_EQ(logs.count(log::Level::Error), 2u) << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Warning, "no field 'colour'")) << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Warning, "extra")) << logs.dump();
}

TEST_F(RecordAssetTest, FilesThatAreNoRecordAssetAreRefusedWithTheirReason) {
    // Pairs of a text and a part of the expected reason. Transform is a class that is known but is
    // no asset, so its reason differs from that of the unknown Nope.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "not valid JSON"},
        {"[]", "\"format\""},
        {R"({"format":"lumenkite-scene","version":1,"type":"TestSettings"})", "\"format\""},
        {R"({"format":"lumenkite-asset","version":2,"type":"TestSettings"})", "version"},
        {R"({"format":"lumenkite-asset","version":1})", "\"type\""},
        {R"({"format":"lumenkite-asset","version":1,"type":"Nope"})", "no class named 'Nope'"},
        {R"({"format":"lumenkite-asset","version":1,"type":"Transform"})", "not an asset class"},
        {R"({"format":"lumenkite-asset","version":1,"type":"TestSettings","fields":[]})",
         "\"fields\""},
    };
    for (const auto& [text, reason] : cases) {
        Result<std::shared_ptr<Asset>> read = readRecordAsset(text, "Assets/r.asset");
        ASSERT_FALSE(read) << text;
        EXPECT_NE(read.error().find("Assets/r.asset"), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(reason), std::string::npos) << read.error();
    }
}

} // namespace
} // namespace lk
