/*
 * Checks how graphics turn their settings into meshes, when those meshes are rebuilt, and how
 * raycasts and size estimates follow the same settings. The mesh tests put an element under an
 * overlay canvas, change properties and then run frames, because a change only marks the mesh and
 * the rebuild comes with the next frame. The vertex helper, raycast and label tests call their
 * objects directly and need no frame. Refused input is checked twice, in the resulting data and in
 * the captured log.
 */
#include "UiFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VertexHelper.h"

#include <string>
#include <vector>

using namespace lk;

namespace {

class GraphicTest : public test::UiTest {
protected:
    SceneObject* root() { return canvas_->sceneObject(); }
    // The initialiser runs after the base fixture is constructed and before the test body, so
    // root() has a canvas from the first line of each test.
    Canvas* canvas_ = overlayCanvas();
};

TEST_F(GraphicTest, DefaultMeshIsTheRectangleInTheGraphicsColour) {
    Image* img = imageAt(*root(), "Img", {0, 0}, {200, 100});
    img->setColor({1, 0, 0, 0.5f});
    frames(1);
    const UIMesh& m = img->mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    // The pivot is at the centre, so a 200 x 100 rectangle reaches from (-100, -50) to (100, 50).
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right; the two triangles share the
    // diagonal between them.
    EXPECT_EQ(m.vertices[0].position, (Vec3{-100, -50, 0}));
    EXPECT_EQ(m.vertices[2].position, (Vec3{100, 50, 0}));
    // An alpha of 0.5 is 127.5 on the byte scale and rounds up to 128; cutting off the fraction
    // would give 127.
    EXPECT_EQ(m.vertices[1].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(m.vertices[2].uv, (Vec2{1, 1}));
}

TEST_F(GraphicTest, MeshIsRebuiltOnlyAfterItWasMarkedDirty) {
    Image* img = imageAt(*root(), "Img", {0, 0}, {200, 100});
    frames(1);
    EXPECT_EQ(img->meshBuildCount(), 1u);
    frames(3);
    EXPECT_EQ(img->meshBuildCount(), 1u) << "a still graphic costs no rebuild";

    img->rectTransform()->setAnchoredPosition({30, 40});
    frames(1);
    EXPECT_EQ(img->meshBuildCount(), 1u) << "moving does not change the local mesh";

    img->rectTransform()->setSizeDelta({50, 50});
    img->setColor(Color::black());
    img->setVerticesDirty();
    frames(1);
    EXPECT_EQ(img->meshBuildCount(), 2u) << "several marks in one frame, one rebuild";
    EXPECT_EQ(img->mesh().vertices[2].position, (Vec3{25, 25, 0}));

    // A graphic on an inactive object keeps its marks until it is shown again.
    img->sceneObject()->setActive(false);
    img->setColor(Color::white());
    frames(2);
    EXPECT_EQ(img->meshBuildCount(), 2u);
    img->sceneObject()->setActive(true);
    frames(1);
    EXPECT_EQ(img->meshBuildCount(), 3u);
}

TEST_F(GraphicTest, VertexHelperRefusesTrianglesBeyondItsVertices) {
    VertexHelper vh;
    for (int i = 0; i < 3; ++i) {
        vh.addVert({static_cast<float>(i), 0, 0}, {}, {});
    }
    struct Case {
        int a, b, c;
        bool accepted;
    };
    // With three vertices the valid indices are 0 to 2, so 3 is the first one past the end and -1
    // the first one below. The reversed triangle (2, 1, 0) is accepted: winding is not a reason to
    // refuse.
    const Case cases[] = {
        {0, 1, 2, true},        {0, 1, 3, false}, {-1, 0, 1, false},
        {2, 2, 1000000, false}, {2, 1, 0, true},
    };
    for (const Case& c : cases) {
        // Without this, the error logged for an earlier case would still be found when the last,
        // accepted case expects none.
        logs.clear();
        EXPECT_EQ(vh.addTriangle(c.a, c.b, c.c), c.accepted) << c.a << "," << c.b << "," << c.c;
        EXPECT_EQ(logs.contains(log::Level::Error, "refused"), !c.accepted) << logs.dump();
    }
    // A refused triangle adds none of its indices, not even the valid ones: (0, 1, 3) must not
    // leave a stray 0 and 1 behind.
    EXPECT_EQ(vh.indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
    UIVertex v;
    EXPECT_FALSE(vh.vert(3, v));
    EXPECT_FALSE(vh.setVert(-1, v));
}

TEST_F(GraphicTest, MeshGraphicLeavesOutBadTrianglesAndKeepsTheGoodOnes) {
    auto* g = element(*root(), "Mesh", {0, 0}, {10, 10})->addComponent<MeshGraphic>();
    std::vector<UIVertex> vertices(4);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = {static_cast<float>(i), 0, 0};
    }
    g->setColor({1, 1, 1, 0.5f});
    // The ten indices read as (0, 1, 2), (0, 2, 7), (2, 3, 0) and a lone 1. Only four vertices
    // exist, so the second triangle is dropped, the third must still get through after it, and the
    // lone index makes no triangle.
    g->setMesh(vertices, {0, 1, 2, 0, 2, 7, 2, 3, 0, 1});
    frames(1);
    EXPECT_EQ(g->mesh().indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(g->mesh().vertices.size(), 4u);
    EXPECT_EQ(g->mesh().vertices[0].color.a, 128) << "vertex colour times graphic colour";
    EXPECT_TRUE(logs.contains(log::Level::Error, "triangle (0, 2, 7) refused")) << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Warning, "the last 1 are left out")) << logs.dump();
}

// Refuses points left of the screen's x = 400, optionally.
class HalfScreenFilter : public Behaviour, public RaycastFilter {
    LK_CLASS(HalfScreenFilter, Behaviour)
public:
    // The limit itself passes: x = 400 is valid, 399 is not. The camera plays no part.
    bool isRaycastLocationValid(Vec2 p, const Camera*) const override { return p.x >= 400; }
    static void describe(TypeBuilder<HalfScreenFilter>&) {}
};

TEST_F(GraphicTest, RaycastAsksTheFiltersOnTheObjectAndItsAncestors) {
    // Panel and image are both as large as the 800 x 600 screen, so each point tested below lies
    // inside them and only the filter can turn it down.
    SceneObject* panel = element(*root(), "Panel", {0, 0}, {800, 600});
    Image* img = imageAt(*panel, "Img", {0, 0}, {800, 600});
    EXPECT_TRUE(img->raycast({100, 100}, nullptr));
    // The filter goes on the parent while the ray is cast at the child, so a refusal proves that
    // ancestors are asked too.
    auto* filter = panel->addComponent<HalfScreenFilter>();
    EXPECT_FALSE(img->raycast({100, 100}, nullptr));
    EXPECT_TRUE(img->raycast({500, 100}, nullptr));
    filter->setEnabled(false);
    EXPECT_TRUE(img->raycast({100, 100}, nullptr)) << "a disabled filter is not asked";
}

TEST_F(GraphicTest, ImageNativeSizeAndPreservedAspect) {
    auto picture = std::make_shared<Picture>();
    picture->width = 64;
    picture->height = 32;
    picture->rgba.assign(64 * 32 * 4, 255);
    auto sprite = std::make_shared<Sprite>("s", "Assets/s.png", picture, PixelRect{0, 0, 32, 16},
                                           Vec2{0.5f, 0.5f});
    Image* img = imageAt(*root(), "Img", {0, 0}, {300, 300});
    img->setSprite(sprite);
    frames(1);
    // The sprite is the top-left quarter of its picture.
    EXPECT_EQ(img->mesh().vertices[0].uv, (Vec2{0, 0.5f}));
    // Texture v runs upwards while the pixel rectangle counts from the top. Rows 0 to 16 of 32
    // therefore become v from 1 down to 0.5, and columns 0 to 32 of 64 become u from 0 to 0.5.
    EXPECT_EQ(img->mesh().vertices[2].uv, (Vec2{0.5f, 1}));

    img->setPreserveAspect(true);
    frames(1);
    // The sprite is 2:1, so in a 300 x 300 rectangle the width limits it: 300 wide and 150 high,
    // centred, which gives half extents of 150 and 75.
    EXPECT_EQ(img->mesh().vertices[0].position, (Vec3{-150, -75, 0}));
    EXPECT_EQ(img->mesh().vertices[2].position, (Vec3{150, 75, 0}));

    img->setNativeSize();
    // The native size is that of the sprite's own 32 x 16 cut, not of the 64 x 32 picture, and the
    // rectangle has it without waiting for a frame.
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vec2{32, 16}));
}

TEST_F(GraphicTest, TextLabelEstimatesItsPreferredSize) {
    auto* label = element(*root(), "Label", {0, 0}, {100, 20})->addComponent<TextLabel>();
    label->setFontSize(20);
    label->setText("ab\n\xE4\xB8\xAD\xE6\x96\x87"); // a Latin line and two CJK characters
    // The widest line sets the width: 2 x 0.55 x 20 = 22 for the Latin one against 2 x 20 = 40.
    // Each CJK character is three bytes in UTF-8, so counting bytes instead of characters would
    // give a width that is too large.
    Vec2 size = label->preferredSize();
    EXPECT_FLOAT_EQ(size.x, 40); // 2 CJK characters of 1 em beat 2 of 0.55 em
    EXPECT_FLOAT_EQ(size.y, 48); // 2 lines of 1.2 em
    label->setFontSize(-5);
    EXPECT_EQ(label->preferredSize(), (Vec2{0, 0}));
}

} // namespace
