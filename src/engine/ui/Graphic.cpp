/*
 * Holds a process-wide registry of live graphics and the dirty marks that decide when a mesh is
 * built. A change sets marks and queues the graphic with UiFrame; rebuild() then runs
 * onPopulateMesh into a VertexHelper, fills mesh_ from it and clears the marks. The layout and
 * material marks queue nothing by themselves, so a change that needs new geometry has to go
 * through setVerticesDirty. Hit-testing is separate from building: raycast() walks a cached list
 * of filters that is renewed when the placement stamp moves.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/PlacementStamp.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/VertexHelper.h"

namespace lk {

namespace {

// Built on first use, so a graphic constructed during static initialisation elsewhere still finds
// a valid list.
std::vector<Graphic*>& graphics() {
    static std::vector<Graphic*> list;
    return list;
}

} // namespace

Graphic::Graphic() {
    // Hit-testing keeps what it learnt about every graphic until the stamp moves.
    PlacementStamp::bump();
    auto& list = graphics();
    registryIndex_ = list.size();
    list.push_back(this);
}

Graphic::~Graphic() {
    PlacementStamp::bump();
    // Constant time: the last graphic moves into the freed slot.
    auto& list = graphics();
    Graphic* last = list.back();
    // Removing B from {A, B, C} gives {A, C}, with C's index now 1. When this graphic is itself
    // the last, both writes assign a value to itself and pop_back does the removal.
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
}

const std::vector<Graphic*>& Graphic::all() {
    return graphics();
}

void Graphic::setColor(Color c) {
    if (c == color_) {
        return;
    }
    color_ = c;
    setVerticesDirty();
}

std::shared_ptr<Material> Graphic::material() const {
    return material_ ? material_ : defaultMaterial();
}

void Graphic::setMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    setMaterialDirty();
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const std::shared_ptr<Material> m = std::make_shared<Material>("UI/Default");
    return m;
}

UIRect* Graphic::rectTransform() const {
    SceneObject* o = sceneObject();
    return o != nullptr ? o->uiRect() : nullptr;
}

Canvas* Graphic::canvas() const {
    return canvasOf(sceneObject());
}

bool Graphic::isDrawn() const {
    const SceneObject* o = sceneObject();
    return isActiveAndEnabled() && !isDestroying() && o != nullptr && !o->isDestroying();
}

void Graphic::setAllDirty() {
    layoutDirty_ = true;
    materialDirty_ = true;
    setVerticesDirty();
}

void Graphic::setVerticesDirty() {
    verticesDirty_ = true;
    // queued_ stays set until rebuild() runs, so several changes before then lead to one queue
    // entry and one build.
    if (!queued_) {
        queued_ = true;
        UiFrame::queueRebuild(*this);
    }
}

void Graphic::onRectChanged() {
    UIRect* r = rectTransform();
    // builtRect_ is the rectangle of the last build, so a notification that leaves rect() equal
    // causes no work.
    if (r != nullptr && !(r->rect() == builtRect_)) {
        setLayoutDirty();
        setVerticesDirty();
    }
}

void Graphic::rebuild() {
    queued_ = false;
    if (verticesDirty_) {
        VertexHelper vh;
        onPopulateMesh(vh);
        vh.fillMesh(mesh_);
        if (UIRect* r = rectTransform()) {
            builtRect_ = r->rect();
        }
        ++meshBuilds_;
    }
    verticesDirty_ = false;
    layoutDirty_ = false;
    materialDirty_ = false;
}

void Graphic::addRectQuad(VertexHelper& vh, Rect r, Rect uv) const {
    Color32 c = Color32::from(color_);
    // Indices count from the vertices already in `vh`, so several quads can be appended to one
    // mesh. With first = 4 the triangles are 4, 5, 6 and 6, 7, 4, sharing the diagonal from (x, y)
    // to the opposite corner.
    int first = vh.currentVertCount();
    vh.addVert({r.x, r.y, 0}, c, {uv.x, uv.y});
    vh.addVert({r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height});
    vh.addVert({r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height});
    vh.addVert({r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y});
    vh.addTriangle(first, first + 1, first + 2);
    vh.addTriangle(first + 2, first + 3, first);
}

void Graphic::onPopulateMesh(VertexHelper& vh) {
    vh.clear();
    if (UIRect* r = rectTransform()) {
        addRectQuad(vh, r->rect(), {0, 0, 1, 1});
    }
}

bool Graphic::raycast(Vec2 screenPoint, const Camera* eventCamera) const {
    // Which components are filters changes only with components and parents, and both move the
    // placement stamp: they are looked for (a cross-cast each) once per stamp, not per hit test.
    if (filtersStamp_ != PlacementStamp::current()) {
        filters_.clear();
        for (const SceneObject* o = sceneObject(); o != nullptr; o = o->parent()) {
            for (const auto& c : o->components()) {
                if (const auto* filter = dynamic_cast<const RaycastFilter*>(c.get())) {
                    filters_.push_back({filter, dynamic_cast<const Behaviour*>(c.get())});
                }
            }
        }
        filtersStamp_ = PlacementStamp::current();
    }
    for (const Filter& f : filters_) {
        // Tested on each call and not cached, because the list is renewed for component and parent
        // changes, not for enabling. A filter that is no Behaviour has null here and is asked
        // regardless.
        if (f.behaviour != nullptr && !f.behaviour->isActiveAndEnabled()) {
            continue;
        }
        if (!f.filter->isRaycastLocationValid(screenPoint, eventCamera)) {
            return false;
        }
    }
    return true;
}

} // namespace lk
