// The circle-hole material: a graphic drawn with it shows its colour everywhere but inside the
// circle its material names ("_Center", world position; "_Silder", radius in canvas units), in the
// software target as in the window (both draw the same draw list). Screen 200x120; overlay
// elements are placed from the screen centre (100, 60) with y up.

#include "OffscreenFixture.h"
#include "engine/render/Material.h"

namespace lk::test {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kDark{0, 0, 0, 255};

class CircleHoleTest : public OffscreenTest {
protected:
    // A white element under a full-screen dark one drawn with `material`.
    void layOut(std::shared_ptr<Material> material, Vec2 darkSize = {200, 120}) {
        open();
        Canvas* canvas = overlayCanvas();
        imageAt(*canvas->sceneObject(), "Lit", {0, 0}, {200, 120})->setColor({1, 1, 1, 1});
        Image* dark = imageAt(*canvas->sceneObject(), "Dark", {0, 0}, darkSize);
        dark->setColor({0, 0, 0, 1});
        dark->setMaterial(std::move(material));
    }

    static std::shared_ptr<Material> hole(Vec2 centre, float radius) {
        auto m = std::make_shared<Material>(std::string(shaders::kCircleHole));
        m->setVector(shaders::kCircleHoleCenter, {centre.x, centre.y, 0, 0});
        m->setFloat(shaders::kCircleHoleRadius, radius);
        return m;
    }
};

// The circle centred on world (130, 60), pixel (130, 60), radius 20 pixels.
TEST_F(CircleHoleTest, TheCircleShowsWhatLiesBeneathAndTheRestIsDarkened) {
    layOut(hole({130, 60}, 20));
    frames(1);
    struct Probe {
        int x, y;
        Color32 expected;
    };
    for (const Probe& p : {Probe{130, 60, kWhite}, Probe{145, 60, kWhite}, Probe{130, 44, kWhite},
                           Probe{118, 72, kWhite}, Probe{155, 60, kDark}, Probe{130, 85, kDark},
                           Probe{100, 60, kDark}, Probe{5, 5, kDark}, Probe{195, 115, kDark}}) {
        EXPECT_TRUE(near(at(p.x, p.y), p.expected)) << "pixel (" << p.x << ", " << p.y << ")";
    }
    // The edge is soft over about one pixel, not a staircase of full and empty pixels: most of
    // the 125 or so pixels around the circle are partly dark.
    int soft = 0;
    for (int y = 35; y < 86; ++y) {
        for (int x = 105; x < 156; ++x) {
            soft += at(x, y).r > 0 && at(x, y).r < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(soft, 80);
    EXPECT_LT(soft, 200);

    // The hole follows the material: moved and grown on the next frame.
    auto moved = hole({40, 60}, 30);
    SceneObject::find("Canvas/Dark")->getComponent<Image>()->setMaterial(moved);
    frames(1);
    EXPECT_TRUE(near(at(130, 60), kDark));
    EXPECT_TRUE(near(at(40, 60), kWhite));
    EXPECT_TRUE(near(at(65, 60), kWhite));
}

TEST_F(CircleHoleTest, AHolePartlyOutsideTheGraphicCutsOnlyItsOwnRectangle) {
    // A dark band 100 pixels wide (x 50..150) with the circle at its right edge.
    layOut(hole({150, 60}, 20), {100, 120});
    frames(1);
    EXPECT_TRUE(near(at(140, 60), kWhite)) << "inside the circle and the band";
    EXPECT_TRUE(near(at(160, 60), kWhite)) << "outside the band: never darkened";
    EXPECT_TRUE(near(at(120, 60), kDark));
    EXPECT_TRUE(near(at(140, 20), kDark));
}

TEST_F(CircleHoleTest, OtherMaterialsAndAMissingRadiusCutNothing) {
    auto noRadius = std::make_shared<Material>(std::string(shaders::kCircleHole));
    noRadius->setVector(shaders::kCircleHoleCenter, {130, 60, 0, 0});
    auto otherShader = hole({130, 60}, 20);
    otherShader->setShaderName("UI/Default");
    for (const auto& material : {noRadius, otherShader}) {
        layOut(material);
        frames(1);
        EXPECT_TRUE(near(at(130, 60), kDark)) << material->shaderName();
        connection.reset();
        target.reset();
        player.destroyImmediate(*SceneObject::find("Canvas"));
    }
}

} // namespace
} // namespace lk::test
