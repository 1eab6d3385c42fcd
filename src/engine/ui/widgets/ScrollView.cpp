/*
 * Shifts a content rectangle under a view rectangle and works out the screen area that views leave
 * visible. Wheel steps, drags and scrollToShow each become a delta in the view's local units and
 * go through scrollBy, which moves the content's anchored position and then calls clampContent.
 * That method measures the content through contentBox and also runs from lateUpdate, so a change
 * of size is corrected without any scrolling. The constructor and destructor keep a shared list of
 * views, which clipFor checks for emptiness before it walks up an object's parents and intersects
 * their screen rectangles.
 */
#include "engine/ui/widgets/ScrollView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/events/EventData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lk {

namespace {

std::vector<ScrollView*>& views() {
    static std::vector<ScrollView*> list;
    return list;
}

Rect boxAround(const std::array<Vec2, 4>& points) {
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool finite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

} // namespace

ScrollView::ScrollView() {
    auto& list = views();
    registryIndex_ = list.size();
    list.push_back(this);
}

ScrollView::~ScrollView() {
    auto& list = views();
    // The last view takes over the freed slot, so removal needs no search or shifting, and its
    // stored index must change with it. When this view is itself the last one, both assignments
    // change nothing and the pop removes it.
    ScrollView* last = list.back();
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
}

const std::vector<ScrollView*>& ScrollView::all() {
    return views();
}

const Camera* ScrollView::viewCamera() const {
    const Canvas* canvas = sceneObject()->getComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->eventCamera() : nullptr;
}

// Takes the smallest upright box around all four corners, so content rotated against the view is
// still measured by its full extent. Gives nothing when either rectangle is absent or the box is
// not finite.
std::optional<Rect> ScrollView::contentBox() const {
    const UIRect* own = sceneObject()->uiRect();
    const UIRect* inner = content.get();
    if (own == nullptr || inner == nullptr) {
        return std::nullopt;
    }
    std::array<Vec3, 4> world = inner->worldCorners();
    std::array<Vec2, 4> local;
    for (std::size_t i = 0; i < 4; ++i) {
        local[i] = own->inverseTransformPoint(world[i]).xy();
    }
    Rect box = boxAround(local);
    return finite(box) ? std::optional(box) : std::nullopt;
}

void ScrollView::clampContent() {
    std::optional<Rect> box = contentBox();
    if (!box) {
        return;
    }
    // A box exists only if both rectangles do, so neither this pointer nor the content's is tested
    // again.
    UIRect& own = *sceneObject()->uiRect();
    Rect view = own.rect();
    Vec2 move;
    if (vertical) {
        // Each distance is the move that would make one pair of edges meet. For taller content
        // fromTop is below fromBottom, as std::clamp requires, and zero is kept if it lies between
        // them. With a view from 0 to 100 and content from -220 to 80, they are 20 and 220, so the
        // content rises by 20 and its top meets the view's top.
        float fromTop = (view.y + view.height) - (box->y + box->height);
        float fromBottom = view.y - box->y;
        move.y = box->height <= view.height ? fromTop : std::clamp(0.0f, fromTop, fromBottom);
    }
    if (horizontal) {
        float fromLeft = view.x - box->x;
        float fromRight = (view.x + view.width) - (box->x + box->width);
        move.x = box->width <= view.width ? fromLeft : std::clamp(0.0f, fromRight, fromLeft);
    }
    // Leftover rounding differences are ignored, so the clamp that runs in each lateUpdate does
    // not keep rewriting the position.
    if (std::fabs(move.x) < 1e-4f && std::fabs(move.y) < 1e-4f) {
        return;
    }
    // The move is in the view's units; the content is placed in its parent's.
    UIRect& inner = *content.get();
    // Converting two points and subtracting them cancels the translation and leaves only the
    // displacement, with scale and rotation applied. Converting the move as a single point would
    // add the offset between the two spaces.
    Vec3 from = own.transformPoint({0, 0, 0});
    Vec3 to = own.transformPoint({move.x, move.y, 0});
    if (const Transform* parent = inner.parent()) {
        from = parent->inverseTransformPoint(from);
        to = parent->inverseTransformPoint(to);
    }
    inner.setAnchoredPosition(inner.anchoredPosition() + (to - from).xy());
}

void ScrollView::scrollBy(Vec2 delta) {
    UIRect* inner = content.get();
    UIRect* own = sceneObject()->uiRect();
    // A NaN or infinite delta must stop here: once added to the anchored position it would stay
    // there, and contentBox could then give clampContent nothing to correct it with.
    if (inner == nullptr || own == nullptr || !std::isfinite(delta.x) || !std::isfinite(delta.y)) {
        return;
    }
    Vec2 step{horizontal ? delta.x : 0, vertical ? delta.y : 0};
    Vec3 from = own->transformPoint({0, 0, 0});
    Vec3 to = own->transformPoint({step.x, step.y, 0});
    if (const Transform* parent = inner->parent()) {
        from = parent->inverseTransformPoint(from);
        to = parent->inverseTransformPoint(to);
    }
    inner->setAnchoredPosition(inner->anchoredPosition() + (to - from).xy());
    clampContent();
}

void ScrollView::scrollToShow(const UIRect& element) {
    const UIRect* own = sceneObject()->uiRect();
    if (own == nullptr) {
        return;
    }
    // The element's box in the view's local space.
    std::array<Vec3, 4> corners = element.worldCorners();
    Vec2 low = own->inverseTransformPoint(corners[0]).xy();
    Vec2 high = own->inverseTransformPoint(corners[2]).xy();
    Rect view = own->rect();
    Vec2 move;
    // Positive y moves the content up, bringing what lies below into the view.
    if (low.y < view.y) {
        move.y = view.y - low.y;
    }
    // The top is tested after the bottom and so wins for an element taller than the view. With a
    // view from 0 to 100 and an element from -80 to 70, the first step gives 80, which would put
    // the top at 150, so the move becomes 30.
    if (high.y + move.y > view.y + view.height) {
        move.y = view.y + view.height - high.y;
    }
    if (high.x > view.x + view.width) {
        move.x = view.x + view.width - high.x;
    }
    // The left edge is tested last for the same reason: it wins when the element is wider than the
    // view.
    if (low.x + move.x < view.x) {
        move.x = view.x - low.x;
    }
    scrollBy(move);
}

// Projects the pointer's present and previous positions onto the view's rectangle and subtracts
// them, so canvas scale and camera are accounted for. Gives no movement if either projection
// fails. The view must have a UI rectangle, which onDrag checks first.
Vec2 ScrollView::screenDeltaToLocal(Vec2 at, Vec2 delta, const Camera* camera) const {
    const UIRect& own = *sceneObject()->uiRect();
    std::optional<Vec2> now = screenPointToLocalPointInRectangle(own, at, camera);
    std::optional<Vec2> before = screenPointToLocalPointInRectangle(own, at - delta, camera);
    return now && before ? *now - *before : Vec2{};
}

void ScrollView::onScroll(PointerEventData& data) {
    // A step away from the user shows what lies above: the content moves down.
    scrollBy({-data.scrollDelta.x * scrollSensitivity, -data.scrollDelta.y * scrollSensitivity});
    data.use();
}

void ScrollView::onDrag(PointerEventData& data) {
    if (sceneObject()->uiRect() == nullptr || data.button != MouseButton::Left) {
        return;
    }
    scrollBy(screenDeltaToLocal(data.position, data.delta, viewCamera()));
}

bool ScrollView::isRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const {
    const UIRect* own = sceneObject()->uiRect();
    // A view without a UI rectangle has no bounds to test against and filters out nothing.
    return own == nullptr || rectangleContainsScreenPoint(*own, screenPoint, eventCamera);
}

std::optional<Rect> ScrollView::screenRect() const {
    const UIRect* own = sceneObject()->uiRect();
    if (own == nullptr) {
        return std::nullopt;
    }
    const Camera* camera = viewCamera();
    std::array<Vec3, 4> world = own->worldCorners();
    std::array<Vec2, 4> screen;
    for (std::size_t i = 0; i < 4; ++i) {
        screen[i] = worldToScreenPoint(camera, world[i]);
    }
    Rect r = boxAround(screen);
    return finite(r) ? std::optional(r) : std::nullopt;
}

std::optional<Rect> ScrollView::clipFor(const SceneObject& object) {
    if (views().empty()) {
        return std::nullopt;
    }
    std::optional<Rect> clip;
    // Starts at the object itself, so a view's own graphic is clipped by that view too. Disabled
    // views are passed over.
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        const ScrollView* view = o->getComponent<ScrollView>();
        if (view == nullptr || !view->isActiveAndEnabled()) {
            continue;
        }
        std::optional<Rect> r = view->screenRect();
        if (!r) {
            return Rect{0, 0, 0, 0}; // a view that cannot be placed shows nothing
        }
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->x, r->x);
        float y0 = std::max(clip->y, r->y);
        float x1 = std::min(clip->x + clip->width, r->x + r->width);
        float y1 = std::min(clip->y + clip->height, r->y + r->height);
        // Views that do not overlap give a size of zero, not a negative one. Spans 0 to 50 and 80
        // to 120 give x0 = 80 and x1 = 50, hence width 0, and the result still means that nothing
        // is visible.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

} // namespace lk
