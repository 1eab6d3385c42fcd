// UI layout and drawing for scripts: lk.UIRect, lk.Canvas with lk.RenderMode, lk.Graphic,
// lk.Image and lk.TextLabel.

#include "engine/assets/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <vector>

namespace lumenkite {

// Registers the rect, canvas and drawing types with the Lua state handed in, one binder chain per
// type, and keeps no state of its own. A chain pairs a script name with a C++ member: `property`
// takes a reader and a writer, `getter` takes a reader alone, and `field` binds the data member
// itself. Within the function a type is registered before the types that name it as their base, so
// Graphic comes before MaskableGraphic, and that before Image and TextLabel.
void bindUIGraphics(lua_State* L) {
    // `rect` has a reader only: a script changes the size through sizeDelta, the anchors or
    // SetSizeWithCurrentAnchors.
    lua::ClassBinder<lk::UIRect>(L, "lk.UIRect")
        .base<lk::Transform>()
        .property("anchorMin", &lk::UIRect::anchorMin, &lk::UIRect::setAnchorMin)
        .property("anchorMax", &lk::UIRect::anchorMax, &lk::UIRect::setAnchorMax)
        .property("anchoredPosition", &lk::UIRect::anchoredPosition,
                  &lk::UIRect::setAnchoredPosition)
        .property("sizeDelta", &lk::UIRect::sizeDelta, &lk::UIRect::setSizeDelta)
        .property("pivot", &lk::UIRect::pivot, &lk::UIRect::setPivot)
        .getter("rect", &lk::UIRect::rect)
        .method("SetSizeWithCurrentAnchors", &lk::UIRect::setSizeWithCurrentAnchors)
        // Bottom-left, top-left, top-right, bottom-right.
        .method("GetWorldCorners", [](const lk::UIRect& r) {
            // The corners are copied into a vector in the same order, so the returned list owns
            // its values and does not depend on this local.
            auto corners = r.worldCorners();
            return std::vector<lk::Vec3>(corners.begin(), corners.end());
        });

    // Plain numbers bound as fields, so no setter runs when a script writes one.
    lua::ClassBinder<lk::Rect>(L, "lk.Rect")
        .field("x", &lk::Rect::x)
        .field("y", &lk::Rect::y)
        .field("width", &lk::Rect::width)
        .field("height", &lk::Rect::height);

    lua::TableBinder(L, "lk.RenderMode")
        .constant("ScreenSpaceOverlay", lk::RenderMode::ScreenSpaceOverlay)
        .constant("ScreenSpaceCamera", lk::RenderMode::ScreenSpaceCamera)
        .constant("WorldSpace", lk::RenderMode::WorldSpace);

    // The canvas holds its camera in a handle, not as a bare pointer. The two lambdas unwrap it
    // for reading and assign a pointer back into it for writing, which a direct `field` binding
    // would not do.
    lua::ClassBinder<lk::Canvas>(L, "lk.Canvas")
        .base<lk::Behaviour>()
        .field("renderMode", &lk::Canvas::renderMode)
        .property(
            "worldCamera", [](const lk::Canvas& c) { return c.worldCamera.get(); },
            [](lk::Canvas& c, lk::Camera* camera) { c.worldCamera = camera; })
        .field("planeDistance", &lk::Canvas::planeDistance)
        .field("overrideSorting", &lk::Canvas::overrideSorting)
        .field("sortingOrder", &lk::Canvas::sortingOrder)
        .field("scaleFactor", &lk::Canvas::scaleFactor)
        .getter("isRootCanvas", &lk::Canvas::isRootCanvas)
        .getter("rootCanvas", &lk::Canvas::rootCanvas);

    // A colour change has to go through setColor, while raycastTarget is written straight to the
    // member.
    lua::ClassBinder<lk::Graphic>(L, "lk.Graphic")
        .base<lk::Behaviour>()
        .property("color", &lk::Graphic::color, &lk::Graphic::setColor)
        .field("raycastTarget", &lk::Graphic::raycastTarget)
        .getter("rectTransform", &lk::Graphic::rectTransform)
        .getter("canvas", &lk::Graphic::canvas)
        .method("SetAllDirty", &lk::Graphic::setAllDirty);
    // Gives Image and TextLabel a shared base, so `maskable` is bound once for both.
    lua::ClassBinder<lk::MaskableGraphic>(L, "lk.MaskableGraphic")
        .base<lk::Graphic>()
        .field("maskable", &lk::MaskableGraphic::maskable);

    lua::ClassBinder<lk::Image>(L, "lk.Image")
        .base<lk::MaskableGraphic>()
        .property("sprite", &lk::Image::sprite, &lk::Image::setSprite)
        .property("preserveAspect", &lk::Image::preserveAspect, &lk::Image::setPreserveAspect)
        .method("SetNativeSize", &lk::Image::setNativeSize);

    // The label's settings are written through their setters; preferredSize can only be read.
    lua::ClassBinder<lk::TextLabel>(L, "lk.TextLabel")
        .base<lk::MaskableGraphic>()
        .property("text", &lk::TextLabel::text, &lk::TextLabel::setText)
        .property("fontSize", &lk::TextLabel::fontSize, &lk::TextLabel::setFontSize)
        .property("alignment", &lk::TextLabel::alignment, &lk::TextLabel::setAlignment)
        .property("lineSpacing", &lk::TextLabel::lineSpacing, &lk::TextLabel::setLineSpacing)
        .getter("preferredSize", &lk::TextLabel::preferredSize);
}

} // namespace lumenkite
