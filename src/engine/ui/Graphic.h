#pragma once
// The base of everything a canvas draws: a colour, a material, and a mesh built from the
// object's UI rectangle.
//
// The mesh is rebuilt only after it was marked dirty (a changed colour, rectangle size or pivot,
// or an explicit setVerticesDirty) and only once per frame, in the Render phase before onGui
// (UiFrame.h). Subclasses build their own mesh by overriding onPopulateMesh.
//
// Hit-testing: a graphic that is a raycast target takes pointer hits inside its rectangle, unless
// a raycast filter on its object or above refuses the point (RaycastFilter.h).

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/UIVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lk {

class Camera;
class Canvas;
class RaycastFilter;
class VertexHelper;

class Graphic : public Behaviour, public UIRectListener {
    LK_CLASS(Graphic, Behaviour)
public:
    Graphic();
    ~Graphic() override;

    Color color() const { return color_; }
    void setColor(Color c);

    // The material set on this graphic, else the shared default UI material.
    std::shared_ptr<Material> material() const;
    void setMaterial(std::shared_ptr<Material> m);
    static const std::shared_ptr<Material>& defaultMaterial();

    // A colour the graphic is multiplied by when drawn, on top of its own colour and its
    // material's; widgets show their states with it (hover, pressed) without touching color().
    // Not saved: it starts white.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c) { stateTint_ = c; }

    // Whether the graphic takes part in pointer hit-testing.
    bool raycastTarget = true;

    UIRect* rectTransform() const;
    // The nearest canvas on this object or above; null outside any canvas.
    Canvas* canvas() const;

    void setAllDirty();
    void setVerticesDirty();
    void setLayoutDirty() { layoutDirty_ = true; }
    void setMaterialDirty() { materialDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }
    bool layoutDirty() const { return layoutDirty_; }
    bool materialDirty() const { return materialDirty_; }

    // Rebuilds the mesh if it is dirty and clears the dirty marks; the UI frame pass calls it.
    void rebuild();
    const UIMesh& mesh() const { return mesh_; }
    // How many times the mesh was built (for statistics and tests).
    std::uint64_t meshBuildCount() const { return meshBuilds_; }

    // Whether the graphic takes a hit at the screen point, which is known to lie inside its
    // rectangle: asks the raycast filters on this object and its ancestors.
    virtual bool raycast(Vec2 screenPoint, const Camera* eventCamera) const;

    // Takes part in drawing and hit-testing: enabled, on an active object, not being destroyed.
    bool isDrawn() const;

    // The graphics that exist, in no particular order.
    static const std::vector<Graphic*>& all();

    static void describe(TypeBuilder<Graphic>& t) {
        t.field("color", &Graphic::color_)
            .field("material", &Graphic::material_)
            .field("raycastTarget", &Graphic::raycastTarget);
    }

protected:
    // Fills `vh` with the mesh; by default the graphic's rectangle in its colour.
    virtual void onPopulateMesh(VertexHelper& vh);
    // Appends the rectangle `r` (local space) as a quad with uvs from `uv`.
    void addRectQuad(VertexHelper& vh, Rect r, Rect uv) const;

    void onEnable() override { setAllDirty(); }
    void onFieldsChanged() override { setAllDirty(); }
    void onRectChanged() override;

private:
    std::size_t registryIndex_ = 0;
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    std::shared_ptr<Material> material_;
    UIMesh mesh_;
    Rect builtRect_;
    bool verticesDirty_ = true;
    bool layoutDirty_ = true;
    bool materialDirty_ = true;
    bool queued_ = false;
    std::uint64_t meshBuilds_ = 0;
    // The raycast filters on this object and above it, as of the placement stamp filtersStamp_.
    struct Filter {
        const RaycastFilter* filter;
        const Behaviour* behaviour; // the filter as a behaviour, when it is one
    };
    mutable std::vector<Filter> filters_;
    mutable std::uint64_t filtersStamp_ = 0;
};

// A graphic that a parent mask may clip. Nothing clips yet; the flag is kept for drawing.
class MaskableGraphic : public Graphic {
    LK_CLASS(MaskableGraphic, Graphic)
public:
    MaskableGraphic() = default;

    bool maskable = true;

    static void describe(TypeBuilder<MaskableGraphic>& t) {
        t.field("maskable", &MaskableGraphic::maskable);
    }
};

} // namespace lk
