/*
 * Fills one DrawList per call of build, which runs its stages in drawing order because later
 * entries cover earlier ones. Graphics and lines are first gathered as sortable entries, then
 * emitted one by one under their own clip; a graphic takes one of three routes: text, skeleton or
 * mesh. Canvas and camera positions have y up while the list has y down, so the stages share
 * screenHeight_, which build sets before it calls them. Between frames the builder keeps the names
 * of sprites already reported and the state of the circle masks.
 */
#include "engine/present/DrawListBuilder.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/present/ErrorOverlay.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonUIGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lk {

namespace {

// Tint factors are clamped to 0..1, so a tint can darken a colour but not brighten it: 200 times
// 0.5 gives 100, while 200 times 1.5 stays 200. NaN becomes 0 first, because clamp would pass it
// on to lround, whose result for NaN is unspecified.
Color32 multiply(Color32 c, Color tint) {
    auto channel = [](std::uint8_t v, float t) {
        float scaled = static_cast<float>(v) * std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(scaled));
    };
    return {channel(c.r, tint.r), channel(c.g, tint.g), channel(c.b, tint.b), channel(c.a, tint.a)};
}

// A material tints by its main colour; the shared default material is white.
Color materialTint(const std::shared_ptr<Material>& m) {
    return m ? m->color() : Color::white();
}

// Sibling indices from the scene root down to the object: later paths draw on top.
std::vector<std::size_t> hierarchyPath(const SceneObject* o) {
    std::vector<std::size_t> path;
    for (; o != nullptr; o = o->parent()) {
        path.push_back(o->siblingIndex());
    }
    // The walk went upwards, so the path is turned to have the root's index compared first. A
    // prefix sorts before its extensions, which puts a parent under its children: {0, 2}, then {0,
    // 2, 1}, then {0, 3}.
    std::reverse(path.begin(), path.end());
    return path;
}

// A transform's world placement, read once for all the points of one mesh.
struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    explicit WorldPlacement(const Transform& t)
        : position(t.position()), rotation(t.rotation()), scale(t.lossyScale()) {}
    // Scale is applied first, then rotation, then translation. The lk:: prefix is needed because
    // the member named scale hides the function.
    Vec3 apply(Vec3 local) const { return position + rotation.rotate(lk::scale(scale, local)); }
};

// A material of the circle-hole shader with a radius to cut.
bool drawsCircleHole(const std::shared_ptr<Material>& m) {
    return m && m->shaderName() == shaders::kCircleHole && m->hasFloat(shaders::kCircleHoleRadius);
}

bool pictureIsUsable(const Picture& p) {
    // Four bytes a pixel, so a 2 by 3 picture needs exactly 24. The sides are checked first and
    // widened before the multiplication, so neither a negative side nor an int overflow can
    // produce a false match.
    return p.width > 0 && p.height > 0 &&
           p.rgba.size() ==
               static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
}

} // namespace

void DrawListBuilder::build(app::ScreenSize screen, DrawList& out) {
    out.clear();
    // Must be set before the stages below run: they subtract from it to turn y over.
    screenHeight_ = static_cast<float>(screen.height);
    Camera* main = Camera::main();
    if (main != nullptr) {
        Color32 bg = Color32::from(main->backgroundColor);
        // The alpha of the camera's colour is ignored; the background is opaque.
        out.background = {bg.r, bg.g, bg.b, 255};
        skeletons_.appendWorldSkeletons(*main, screenHeight_, out);
    } else {
        out.background = {0, 0, 0, 255};
    }
    addGraphics(main, out);
    addGuiLabels(out);
    // Comes after addGraphics, the stage that requests masks, so the frame's requests are complete
    // by now.
    circleMasks_.endFrame();
    ErrorOverlay::get().appendTo(screen, out);
}

// Turns the line into a ribbon: two vertices per point, one on either side, and a quad between
// neighbouring points. It touches no clip, so the caller has to set one beforehand.
void DrawListBuilder::addLine(const LineRenderer& line, const Camera& camera, DrawList& out) const {
    std::vector<Vec3> world = line.worldPositions();
    // A loop is closed by repeating its first point at the end; with two points that would only
    // retrace the same segment.
    if (line.loop && world.size() >= 3) {
        world.push_back(world.front());
    }
    if (world.size() < 2) {
        return;
    }
    // Widths are world units: a point's half width on screen is how far the camera's up vector,
    // scaled to half the width, moves that point on screen.
    Vec3 up = camera.transform()->rotation().rotate({0, 1, 0});
    auto toScreen = [&](Vec3 w) {
        Vec3 s = camera.worldToScreenPoint(w);
        return Vec2{s.x, screenHeight_ - s.y};
    };
    // Distance travelled up to each point, in world units, so that width and colour follow length
    // and not point count. Segments of length 3 and 1 give 0, 3, 4, hence t = 0, 0.75, 1.
    std::vector<float> along(world.size(), 0);
    for (std::size_t i = 1; i < world.size(); ++i) {
        along[i] = along[i - 1] + (world[i] - world[i - 1]).length();
    }
    float total = along.back();
    Color tint = materialTint(line.material);
    auto first = static_cast<std::uint32_t>(out.vertices.size());
    auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    std::vector<Vec2> screen(world.size());
    // Projected in a pass of its own because the side direction below needs the next point as well
    // as the previous one.
    for (std::size_t i = 0; i < world.size(); ++i) {
        screen[i] = toScreen(world[i]);
    }
    for (std::size_t i = 0; i < world.size(); ++i) {
        // When all points coincide the length is 0, and t is spread by index instead: 0, 0.5, 1
        // for three points. At least two points are left here, so the divisor is not 0.
        float t = total > 0 ? along[i] / total
                            : static_cast<float>(i) / static_cast<float>(world.size() - 1);
        float halfWidth = (toScreen(world[i] + up * (line.widthAt(t) / 2)) - screen[i]).length();
        // The side direction at a point: across the average of the segments that meet there.
        Vec2 dir = screen[std::min(i + 1, world.size() - 1)] - screen[i > 0 ? i - 1 : 0];
        float len = dir.length();
        // The direction turned by a right angle and brought to length 1: (3, 4) gives (-0.8, 0.6).
        // If the neighbours fall on the same pixel position there is no direction, and both
        // vertices collapse onto the point.
        Vec2 side = len > 0 ? Vec2{-dir.y / len, dir.x / len} : Vec2{0, 0};
        Color32 c = multiply(Color32::from(line.colorAt(t)), tint);
        out.vertices.push_back({screen[i] + side * halfWidth, c, {0, 0}});
        out.vertices.push_back({screen[i] - side * halfWidth, c, {0, 0}});
    }
    for (std::uint32_t i = 0; i + 1 < world.size(); ++i) {
        // Point i owns vertices first + 2i and first + 2i + 1, so a to a + 3 are the ends of one
        // segment. N points make N - 1 quads.
        std::uint32_t a = first + 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    out.addGeometry(nullptr, first, firstIndex);
}

// Gathers lines and canvas graphics into one list so that a single sort can interleave them, then
// draws them in that order. The entries hold plain pointers, which is enough because they live
// only for this call.
void DrawListBuilder::addGraphics(const Camera* main, DrawList& out) {
    struct Entry {
        bool overlay;
        float cameraDepth;
        int sortingOrder;
        int kind; // lines (0) before canvas graphics (1) of the same sorting order
        std::vector<std::size_t> path;
        const Graphic* graphic;
        const Camera* camera;
        const LineRenderer* line;
    };
    std::vector<Entry> entries;
    Player* player = Player::current();
    // Lines are seen through the main camera alone, so without one they are left out; canvas
    // graphics below can still be drawn.
    if (main != nullptr && player != nullptr) {
        std::vector<LineRenderer*> lines;
        for (Scene* scene : player->scenes().liveScenes()) {
            for (SceneObject* root : scene->rootObjects()) {
                root->getComponentsInChildren(lines, false);
            }
        }
        for (const LineRenderer* line : lines) {
            if (line->isActiveAndEnabled()) {
                entries.push_back({false, main->depth, line->sortingOrder, 0,
                                   hierarchyPath(line->sceneObject()), nullptr, main, line});
            }
        }
    }
    for (const Graphic* g : Graphic::all()) {
        // addGraphic dereferences the rect transform without a test, so graphics that have none
        // must be dropped here.
        if (!g->isDrawn() || g->rectTransform() == nullptr) {
            continue;
        }
        const Canvas* canvas = g->canvas();
        if (canvas == nullptr || !canvas->isActiveAndEnabled()) {
            continue;
        }
        const Camera* camera = canvas->eventCamera();
        // Without this test a null camera would make the graphic count as an overlay further down,
        // with its world position read as pixels.
        if (canvas->effectiveRenderMode() == RenderMode::WorldSpace && camera == nullptr) {
            continue; // nothing to see a world-space canvas through
        }
        entries.push_back({camera == nullptr, camera != nullptr ? camera->depth : 0.0f,
                           canvas->effectiveSortingOrder(), 1, hierarchyPath(g->sceneObject()), g,
                           camera, nullptr});
    }
    // false sorts before true, so what a camera sees comes before the overlays, for which the
    // depth is a constant 0. With equal depth, a canvas of order 0 comes first, then a line of
    // order 1, then a canvas of order 1. Entries equal in every key keep the order they were
    // gathered in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.overlay, a.cameraDepth, a.sortingOrder, a.kind, a.path) <
               std::tie(b.overlay, b.cameraDepth, b.sortingOrder, b.kind, b.path);
    });
    for (const Entry& e : entries) {
        if (e.line != nullptr) {
            // The graphic drawn before may have left its clip in the list, and lines are not
            // clipped.
            out.setClip(std::nullopt);
            addLine(*e.line, *e.camera, out);
            continue;
        }
        // Scroll views clip what lies inside them; the clip comes in screen pixels, y up.
        std::optional<Rect> clip = ScrollView::clipFor(*e.graphic->sceneObject());
        if (clip) {
            // The rectangle's top edge becomes its y: on a screen 600 high, y = 100 with height 50
            // turns into 600 - 150 = 450.
            clip =
                Rect{clip->x, screenHeight_ - (clip->y + clip->height), clip->width, clip->height};
        }
        out.setClip(clip);
        addGraphic(*e.graphic, e.camera, out);
    }
    // Drops the last graphic's clip, which would otherwise cut the GUI labels and the error
    // overlay that build adds next.
    out.setClip(std::nullopt);
}

// Requires a graphic with a rect transform, as addGraphics ensures. A null camera means the canvas
// is an overlay, whose world positions already are screen pixels and need only the y flip.
void DrawListBuilder::addGraphic(const Graphic& graphic, const Camera* camera, DrawList& out) {
    const UIRect& rect = *graphic.rectTransform();
    WorldPlacement placement(rect);
    auto toScreen = [&](Vec3 local) {
        Vec3 w = placement.apply(local);
        Vec2 s = camera != nullptr ? camera->worldToScreenPoint(w).xy() : w.xy();
        return Vec2{s.x, screenHeight_ - s.y};
    };
    // The material's colour times the state tint widgets set (hover, pressed).
    Color tint = materialTint(graphic.material());
    Color state = graphic.stateTint();
    // The product is not clamped here; multiply does that when it is applied to a colour, so a
    // factor of 2 and one of 0.5 still cancel out.
    tint = {tint.r * state.r, tint.g * state.g, tint.b * state.b, tint.a * state.a};

    if (const auto* label = dynamic_cast<const TextLabel*>(&graphic)) {
        Rect r = rect.rect();
        // Starting from inverted infinities, the first corner sets both bounds. All four corners
        // are needed because a rotated rectangle may have its extremes at any of them; the text
        // box is the upright rectangle around them.
        Vec2 lo{INFINITY, INFINITY};
        Vec2 hi{-INFINITY, -INFINITY};
        for (Vec2 corner :
             {r.min(), r.max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
            Vec2 s = toScreen({corner.x, corner.y, 0});
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        // Screen pixels per local unit, upwards: the canvas scale (and any zoom of its camera).
        float pixelsPerUnit = (toScreen({0, 1, 0}) - toScreen({0, 0, 0})).length();
        TextDraw t;
        t.text = label->text();
        t.pixelSize = std::max(1, static_cast<int>(std::lround(
                                      static_cast<float>(label->fontSize()) * pixelsPerUnit)));
        t.color = multiply(Color32::from(label->color()), tint);
        t.alignment = label->alignment();
        t.lineSpacing = label->lineSpacing();
        t.box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        out.addText(std::move(t));
        return;
    }

    if (const auto* skeletal = dynamic_cast<const SkeletonUIGraphic*>(&graphic)) {
        if (const Skeleton* skeleton = skeletal->skeleton()) {
            Color c = graphic.color();
            skeletons_.append(
                *skeleton, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a},
                [&](Vec2 p) {
                    return toScreen({p.x, p.y, 0});
                },
                out);
        }
        // Returns even without a skeleton, so such a graphic draws nothing and does not fall
        // through to the mesh route.
        return;
    }

    const UIMesh& mesh = graphic.mesh();
    if (mesh.indices.empty()) {
        return;
    }
    std::shared_ptr<const Picture> picture;
    bool placeholder = false;
    const Rect local = rect.rect();
    std::shared_ptr<const Picture> mask;
    if (drawsCircleHole(graphic.material())) {
        mask = circleHoleMask(graphic, camera,
                              {toScreen({local.x, local.y + local.height, 0}),
                               toScreen({local.x + local.width, local.y + local.height, 0}),
                               toScreen({local.x, local.y, 0})});
    }
    // A mask takes the place of the sprite's picture. If circleHoleMask returned null, the graphic
    // is drawn like an ordinary one, with no hole.
    if (mask) {
        picture = mask;
    } else if (const auto* image = dynamic_cast<const Image*>(&graphic); image && image->sprite()) {
        picture = usablePicture(*image->sprite());
        // Only a sprite with an unusable picture leads to the placeholder; an image without a
        // sprite keeps a null picture and its own tinted colours.
        placeholder = picture == nullptr;
    }
    auto first = static_cast<std::uint32_t>(out.vertices.size());
    auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    for (const UIVertex& v : mesh.vertices) {
        Color32 c = placeholder ? kPlaceholderColor : multiply(v.color, tint);
        // Mesh uvs count from the picture's bottom-left corner, texture rows from the top; a
        // mask spans the rectangle, its rows from the top edge.
        Vec2 uv = mask ? Vec2{(v.position.x - local.x) / local.width,
                              (local.y + local.height - v.position.y) / local.height}
                       : Vec2{v.uv.x, 1 - v.uv.y};
        out.vertices.push_back({toScreen(v.position), c, uv});
    }
    for (std::uint32_t i : mesh.indices) {
        // Mesh indices count from the mesh's own first vertex, so they are shifted to where its
        // vertices begin in the shared list.
        out.indices.push_back(first + i);
    }
    out.addGeometry(std::move(picture), first, firstIndex);
}

std::shared_ptr<const Picture> DrawListBuilder::usablePicture(const Sprite& sprite) {
    const std::shared_ptr<const Picture>& picture = sprite.picture();
    if (picture && pictureIsUsable(*picture)) {
        return picture;
    }
    std::string name = sprite.assetPath().empty() ? sprite.name() : sprite.assetPath();
    // insert tells whether the name is new, which keeps a sprite drawn every frame from filling
    // the log. Names are not removed again, and sprites with the same path or name share one
    // report.
    if (reportedSprites_.insert(name).second) {
        log::error("sprite '{}' has {}; it is drawn as a magenta rectangle", name,
                   picture ? "a picture whose pixels do not match its size" : "no picture");
    }
    return nullptr;
}

std::shared_ptr<const Picture> DrawListBuilder::circleHoleMask(const Graphic& graphic,
                                                               const Camera* camera,
                                                               const std::array<Vec2, 3>& corners) {
    const std::shared_ptr<Material> material = graphic.material();
    const Rect local = graphic.rectTransform()->rect();
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(local.width > 0) || !(local.height > 0)) {
        return nullptr;
    }
    // The centre is a world position on the graphic's plane; the radius is in canvas units,
    // which the canvas's scale turns into world units.
    const Vec4 c = material->getVector(shaders::kCircleHoleCenter);
    const Vec3 centre{c.x, c.y, graphic.rectTransform()->position().z};
    const Canvas* canvas = graphic.canvas();
    const float scale = canvas != nullptr ? canvas->sceneObject()->transform().lossyScale().x : 1;
    // Only the x scale counts, and its sign is dropped so that a mirrored canvas keeps a positive
    // radius: 50 units at a scale of -0.01 make 0.5.
    const float radius = material->getFloat(shaders::kCircleHoleRadius) * std::fabs(scale);
    auto toScreen = [&](Vec3 w) {
        Vec2 s = camera != nullptr ? camera->worldToScreenPoint(w).xy() : w.xy();
        return Vec2{s.x, screenHeight_ - s.y};
    };
    CircleHoleMasks::Shape shape;
    shape.corners = corners;
    shape.centre = toScreen(centre);
    // Measured on screen between the centre and a point one radius along world x, which brings in
    // the camera's zoom.
    shape.radius = (toScreen(centre + Vec3{radius, 0, 0}) - shape.centre).length();
    if (!std::isfinite(shape.radius) || !std::isfinite(shape.centre.x) ||
        !std::isfinite(shape.centre.y)) {
        return nullptr;
    }
    return circleMasks_.maskFor(&graphic, shape);
}

void DrawListBuilder::addGuiLabels(DrawList& out) const {
    if (Player::current() == nullptr) {
        return;
    }
    // The rectangles are taken over without a y flip, unlike canvas positions, and a font size
    // below 1 is raised to 1.
    for (const gui::DrawnLabel& label : UiFrame::gui().labels) {
        TextDraw t;
        t.text = label.text;
        t.pixelSize = std::max(1, label.style.fontSize);
        t.color = Color32::from(label.style.textColor);
        t.box = label.rect;
        out.addText(std::move(t));
    }
}

} // namespace lk
