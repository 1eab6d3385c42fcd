// What the off-screen target draws: images, lines, meshes, their order, and the placeholders for
// pictures that cannot be shown. Screen 200x120; overlay elements are placed from the screen
// centre (100, 60) with y up, so an element at (px, py) is centred on pixel (100+px, 60-py).

#include "OffscreenFixture.h"
#include "common/FileSizeLimit.h"
#include "engine/assets/Picture.h"
#include "engine/assets/Sprite.h"
#include "engine/filesystem/FileIO.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/MeshGraphic.h"

#include <filesystem>

namespace lk::test {
namespace {

using FrameTest = OffscreenTest;

TEST_F(FrameTest, ImagesShowTheirColourPictureTintAndAlpha) {
    open();
    Canvas* canvas = overlayCanvas();
    auto white =
        std::make_shared<Sprite>("test/white.png", solidPicture(4, 4, {255, 255, 255, 255}));
    auto halfBlue = std::make_shared<Sprite>("test/blue.png", solidPicture(4, 4, {0, 0, 255, 128}));
    auto redTint = std::make_shared<Material>("UI/Default");
    redTint->setColor({1, 0, 0, 1});
    struct Case {
        const char* what;
        std::shared_ptr<Sprite> sprite;
        Color color;
        std::shared_ptr<Material> material;
        Color32 expected;
    };
    const Case cases[] = {
        {"plain rectangle of the colour", nullptr, {0, 1, 0, 1}, nullptr, {0, 255, 0, 255}},
        {"white picture tinted yellow", white, {1, 1, 0, 1}, nullptr, {255, 255, 0, 255}},
        {"half-transparent picture over the background",
         halfBlue,
         {1, 1, 1, 1},
         nullptr,
         {25, 25, 153, 255}},
        {"colour alpha blends a plain rectangle",
         nullptr,
         {1, 1, 1, 0.5f},
         nullptr,
         {153, 153, 153, 255}},
        {"material main colour tints", white, {1, 1, 1, 1}, redTint, {255, 0, 0, 255}},
    };
    int n = 0;
    for (const Case& c : cases) {
        Image* image =
            imageAt(*canvas->sceneObject(), c.what, {-80.0f + 40.0f * float(n), 0}, {20, 20});
        image->setSprite(c.sprite);
        image->setColor(c.color);
        image->setMaterial(c.material);
        ++n;
    }
    frames(1);
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = 20 + 40 * n;
        EXPECT_TRUE(near(at(x, 60), c.expected));
        EXPECT_TRUE(near(at(x, 75), kBackground)) << "outside the image";
        ++n;
    }
}

// A large picture drawn smaller than its pixels: the software renderer samples it right up to its
// last row and column (a map background on a phone screen once read past the picture's end).
TEST_F(FrameTest, LargePicturesScaledDownAreSampledInsideTheirPixels) {
    open();
    Canvas* canvas = overlayCanvas();
    struct Case {
        const char* what;
        Vec2 size;
        float turn;
    };
    const Case cases[] = {
        {"scaled down", {118, 192}, 0},
        {"scaled down and turned", {118, 192}, 90},
        {"larger than the screen", {704, 1138}, 0},
        {"larger than the screen and turned", {704, 1138}, 90},
    };
    auto big = std::make_shared<Sprite>("test/big.png", solidPicture(1188, 1920, {0, 200, 0, 255}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = imageAt(*canvas->sceneObject(), c.what, {0, 0}, c.size);
        image->setSprite(big);
        image->sceneObject()->transform().setLocalEulerAngles({0, 0, c.turn});
        frames(1);
        for (auto [x, y] : {std::pair{100, 60}, {50, 15}, {150, 105}, {55, 105}, {145, 15}}) {
            EXPECT_TRUE(near(at(x, y), {0, 200, 0, 255})) << "at " << x << ", " << y;
        }
        destroyImmediate(image->sceneObject());
    }
}

TEST_F(FrameTest, LinesGoThroughTheMainCameraAndNarrowFromStartToEndWidth) {
    open();
    auto* line = SceneObject::create("Line")->addComponent<LineRenderer>();
    std::vector<Vec3> points{{-8, -2, 0}, {8, -2, 0}};
    line->setPositions(points);
    line->startWidth = 4;
    line->endWidth = 0.4f;
    line->startColor = line->endColor = {1, 0, 0, 1};
    frames(1);
    // World y -2 is pixel row 80; x -7 is column 30, x 7 column 170.
    EXPECT_TRUE(near(at(100, 80), {255, 0, 0, 255}));
    auto redRows = [&](int x) {
        int rows = 0;
        for (int y = 0; y < 120; ++y) {
            rows += near(at(x, y), {255, 0, 0, 255}, 40) ? 1 : 0;
        }
        return rows;
    };
    // Widths at t = 1/16 and 15/16 of the length: 3.775 and 0.625 world units.
    EXPECT_NEAR(redRows(30), 37.75, 2);
    EXPECT_NEAR(redRows(170), 6.25, 2);
}

TEST_F(FrameTest, OrderFollowsCanvasSortingThenHierarchy) {
    open();
    struct Case {
        const char* what;
        int firstCanvasOrder;
        int secondCanvasOrder;
        Color32 expected; // first canvas red, second blue
    };
    const Case cases[] = {
        {"higher sorting order on top though created first", 2, 1, {255, 0, 0, 255}},
        {"higher sorting order on top when created second", 1, 2, {0, 0, 255, 255}},
        {"same order: later canvas in the hierarchy on top", 0, 0, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* first = overlayCanvas("First", c.firstCanvasOrder);
        Canvas* second = overlayCanvas("Second", c.secondCanvasOrder);
        imageAt(*first->sceneObject(), "red", {0, 0}, {30, 30})->setColor({1, 0, 0, 1});
        imageAt(*second->sceneObject(), "blue", {0, 0}, {30, 30})->setColor({0, 0, 1, 1});
        frames(1);
        EXPECT_TRUE(near(at(100, 60), c.expected));
        destroyImmediate(first->sceneObject());
        destroyImmediate(second->sceneObject());
    }
    Canvas* canvas = overlayCanvas();
    imageAt(*canvas->sceneObject(), "under", {0, 0}, {30, 30})->setColor({0, 1, 0, 1});
    imageAt(*canvas->sceneObject(), "over", {5, 0}, {10, 10})->setColor({1, 1, 0, 1});
    frames(1);
    EXPECT_TRUE(near(at(105, 60), {255, 255, 0, 255})) << "the later sibling covers the earlier";
    EXPECT_TRUE(near(at(92, 60), {0, 255, 0, 255}));
}

TEST_F(FrameTest, OverlayCanvasesCoverWorldLines) {
    open();
    auto* line = SceneObject::create("Line")->addComponent<LineRenderer>();
    std::vector<Vec3> points{{-8, 0, 0}, {8, 0, 0}};
    line->setPositions(points);
    line->startColor = line->endColor = {1, 0, 0, 1};
    imageAt(*overlayCanvas()->sceneObject(), "cover", {0, 0}, {20, 40})->setColor({0, 0, 1, 1});
    frames(1);
    EXPECT_TRUE(near(at(100, 60), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(40, 60), {255, 0, 0, 255}));
}

TEST_F(FrameTest, LinesDrawBetweenWorldCanvasesByTheirSortingOrder) {
    // A world-space map: a ground of order 0, and a nested canvas of order 2 with a cover on the
    // right half. A line of order 1 runs across both: over the ground, under the cover.
    open();
    SceneObject* map = SceneObject::create("Map", true);
    auto* world = map->addComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    world->worldCamera = camera;
    // Added as an overlay, the canvas was fitted to the screen; a world canvas is placed by hand.
    map->uiRect()->setSizeDelta({20, 12});
    map->transform().setPosition({0, 0, 0});
    imageAt(*map, "ground", {0, 0}, {20, 12})->setColor({0, 1, 0, 1});
    SceneObject* upper = element(*map, "Upper", {0, 0}, {20, 12});
    auto* nested = upper->addComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 2;
    imageAt(*upper, "cover", {5, 0}, {10, 12})->setColor({0, 0, 1, 1});
    auto* line = SceneObject::create("Line")->addComponent<LineRenderer>();
    std::vector<Vec3> points{{-8, 0, 0}, {8, 0, 0}};
    line->setPositions(points);
    line->startColor = line->endColor = {1, 0, 0, 1};
    line->sortingOrder = 1;
    frames(1);
    EXPECT_TRUE(near(at(40, 60), {255, 0, 0, 255})) << "over the ground";
    EXPECT_TRUE(near(at(40, 40), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(160, 60), {0, 0, 255, 255})) << "under the cover";
    // At the ground's own order the line goes under it.
    line->sortingOrder = 0;
    frames(1);
    EXPECT_TRUE(near(at(40, 60), {0, 255, 0, 255}));
}

TEST_F(FrameTest, MeshGraphicsDrawTheirTriangles) {
    open();
    SceneObject* o = element(*overlayCanvas()->sceneObject(), "Mesh", {0, 0}, {100, 100});
    auto* mesh = o->addComponent<MeshGraphic>();
    // A right triangle in the rectangle's local space: corner at the centre, legs 40 along +x
    // and +y (up on screen).
    Color32 green{0, 255, 0, 255};
    mesh->setMesh(
        {{{0, 0, 0}, green, {0, 0}}, {{40, 0, 0}, green, {1, 0}}, {{0, 40, 0}, green, {0, 1}}},
        {0, 1, 2});
    frames(1);
    EXPECT_TRUE(near(at(105, 55), green)) << "inside, near the right angle";
    EXPECT_TRUE(near(at(135, 25), kBackground)) << "beyond the hypotenuse";
    EXPECT_TRUE(near(at(95, 55), kBackground)) << "left of the vertical leg";
}

TEST_F(FrameTest, UnusablePicturesShowMagentaAndAreReportedOnce) {
    open();
    auto broken = std::make_shared<Picture>();
    broken->width = 8;
    broken->height = 8;
    broken->rgba.resize(10); // far fewer bytes than 8x8 pixels need
    struct Case {
        const char* what;
        std::shared_ptr<Sprite> sprite;
    };
    const Case cases[] = {
        {"no picture", std::make_shared<Sprite>("Art/missing.png", nullptr)},
        {"pixels that do not match the size", std::make_shared<Sprite>("Art/corrupt.png", broken)},
    };
    Canvas* canvas = overlayCanvas();
    int n = 0;
    for (const Case& c : cases) {
        imageAt(*canvas->sceneObject(), c.what, {-40.0f + 80.0f * float(n++), 0}, {20, 20})
            ->setSprite(c.sprite);
    }
    frames(3);
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(near(at(60 + 80 * n++, 60), kPlaceholderColor));
        std::size_t lines = 0;
        for (const log::Entry& e : logs.entries()) {
            lines += e.message.find(c.sprite->assetPath()) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1u) << logs.dump();
    }
}

TEST_F(FrameTest, SavedPngHoldsTheLastFrame) {
    open();
    imageAt(*overlayCanvas()->sceneObject(), "square", {-50, 20}, {20, 20})
        ->setColor({0, 0.5f, 1, 1});
    frames(2);
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "frame_test.png";
    ASSERT_TRUE(target->savePng(file));
    Result<std::string> bytes = fs::readFile(file);
    ASSERT_TRUE(bytes) << bytes.error();
    Result<Picture> loaded = decodePicture(*bytes);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->width, 200);
    EXPECT_EQ(loaded->height, 120);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = loaded->rgba.data() + (y * loaded->width + x) * 4;
        return Color32{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(pixel(50, 40), {0, 128, 255, 255}));
    EXPECT_TRUE(near(pixel(150, 100), kBackground));
    std::filesystem::remove(file);
    EXPECT_FALSE(target->savePng("/proc/frame.png")) << "an unwritable path fails";
}

TEST_F(FrameTest, AShortWriteFailsAndLeavesThePreviousPictureWhole) {
    open();
    frames(1);
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "frame_full.png";
    ASSERT_TRUE(target->savePng(file));
    auto before = fs::readFile(file);
    ASSERT_TRUE(before);
    Result<void> result = [&] {
        FileSizeLimit full(64);
        return target->savePng(file); // reported success with a cut-off file before
    }();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(file.string()), std::string::npos) << result.error();
    EXPECT_EQ(fs::readFile(file).value(), *before);
    std::filesystem::remove(file);
}

// A big picture over most of a big target, as a game's background is: SDL's software renderer
// crashed taking such an image as its two triangles. Every part of the picture must land where
// it belongs, with no seam between the pieces it is drawn in.
class LargePictureTest : public UiTest {
protected:
    LargePictureTest() : UiTest({1280, 720}) {}
    ~LargePictureTest() override {
        connection.reset();
        target.reset();
    }
    std::unique_ptr<OffscreenPresenter> target;
    std::optional<PresenterConnection> connection;
};

TEST_F(LargePictureTest, ATallPictureOverTheWholeScreenShowsEachPartWithoutSeams) {
    auto created = OffscreenPresenter::create({1280, 720}, FontFiles::system());
    ASSERT_TRUE(created) << created.error();
    target = std::move(*created);
    connection.emplace(player, *target);
    // 600 x 900: the top half red, the bottom half blue, the left third of both halves green.
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    auto picture = std::make_shared<Picture>();
    picture->width = 600;
    picture->height = 900;
    for (int y = 0; y < 900; ++y) {
        for (int x = 0; x < 600; ++x) {
            Color32 c = x < 200 ? green : y < 450 ? red : blue;
            picture->rgba.insert(picture->rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image* image = imageAt(*overlayCanvas()->sceneObject(), "Background", {0, 0}, {1280, 720});
    image->setSprite(std::make_shared<Sprite>("test/tall.png", picture));
    frames(1);

    EXPECT_TRUE(near(target->pixel(100, 100), green));
    EXPECT_TRUE(near(target->pixel(900, 100), red));
    EXPECT_TRUE(near(target->pixel(900, 620), blue));
    int unpainted = 0;
    for (int y = 0; y < 720; y += 7) {
        for (int x = 0; x < 1280; ++x) {
            Color32 c = target->pixel(x, y);
            unpainted += (near(c, red) || near(c, blue) || near(c, green)) ? 0 : 1;
        }
    }
    EXPECT_EQ(unpainted, 0) << "pixels between the pieces the picture was drawn in";
}

} // namespace
} // namespace lk::test
