#pragma once
// A window onto content larger than itself. The content (a UI rectangle, usually a child with
// a layout and a ContentSizeFit) moves under the view by the mouse wheel and by dragging, and
// the view clips it: what lies outside the view's rectangle is neither drawn nor hit.
//
// The content is kept covering the view: along a scrolling axis it can move only until its
// edge meets the view's edge, and content smaller than the view sits at the view's top (left).
// Drags of widgets inside that handle dragging themselves stay theirs; a drag that no inner
// object takes scrolls the view.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/events/Handlers.h"

#include <optional>
#include <vector>

namespace lk {

class ScrollView : public Behaviour,
                   public ScrollHandler,
                   public DragHandler,
                   public RaycastFilter {
    LK_CLASS(ScrollView, Behaviour)
public:
    ScrollView();
    ~ScrollView() override;

    Handle<UIRect> content;
    bool horizontal = false;
    bool vertical = true;
    // Content units moved by one wheel step.
    float scrollSensitivity = 40;

    // Moves the content by `delta` view units (positive y: content up, showing what is below),
    // then keeps it covering the view.
    void scrollBy(Vec2 delta);
    // Moves the content as little as needed for `element` (a rectangle inside the content) to
    // lie within the view along the scrolling axes; an element larger than the view shows its
    // top (left) edge. Uses the element's place as last laid out.
    void scrollToShow(const UIRect& element);
    // Puts the content back inside its limits (the frame does this after every layout).
    void clampContent();
    // The view's rectangle on the screen (pixels, origin bottom-left), or nothing while the
    // view cannot be placed on the screen.
    std::optional<Rect> screenRect() const;

    void onScroll(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    bool isRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const override;

    // Views that exist, in no particular order; drawing asks them for the clip of a graphic.
    static const std::vector<ScrollView*>& all();
    // The screen rectangle (pixels, origin bottom-left) that the enabled views at or above
    // `object` leave visible, or nothing when no view clips it.
    static std::optional<Rect> clipFor(const SceneObject& object);

    static void describe(TypeBuilder<ScrollView>& t) {
        t.field("content", &ScrollView::content)
            .field("horizontal", &ScrollView::horizontal)
            .field("vertical", &ScrollView::vertical)
            .field("scrollSensitivity", &ScrollView::scrollSensitivity);
    }

    // Content that grew or shrank is put back inside its limits.
    void lateUpdate() override { clampContent(); }

private:
    // The content's box in the view's local space.
    std::optional<Rect> contentBox() const;
    // The view units a screen movement of `delta` pixels at `at` amounts to.
    Vec2 screenDeltaToLocal(Vec2 at, Vec2 delta, const Camera* camera) const;

    const Camera* viewCamera() const;

    std::size_t registryIndex_ = 0;
};

} // namespace lk
