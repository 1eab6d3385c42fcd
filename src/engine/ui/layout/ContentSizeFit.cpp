/*
 * Keeps a registry of all live fitters and resizes a rectangle to its layout group's preferred
 * size. Construction and destruction maintain the registry, enabling makes sure the UI frame is
 * installed, and fit() does the sizing.
 */
#include "engine/ui/layout/ContentSizeFit.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/layout/LayoutGroup.h"

#include <cmath>

namespace lk {

namespace {

std::vector<ContentSizeFit*>& fitters() {
    static std::vector<ContentSizeFit*> list;
    return list;
}

} // namespace

ContentSizeFit::ContentSizeFit() {
    auto& list = fitters();
    registryIndex_ = list.size();
    list.push_back(this);
}

ContentSizeFit::~ContentSizeFit() {
    auto& list = fitters();
    // Removes in constant time by moving the last entry into the freed slot: removing A from [A,
    // B, C] leaves [C, B]. The registry's order is therefore not creation order.
    ContentSizeFit* last = list.back();
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
}

const std::vector<ContentSizeFit*>& ContentSizeFit::all() {
    return fitters();
}

void ContentSizeFit::onEnable() {
    UiFrame::ensureInstalled();
}

void ContentSizeFit::fit() {
    SceneObject* o = sceneObject();
    UIRect* rect = o != nullptr ? o->uiRect() : nullptr;
    const LayoutGroup* layout = o != nullptr ? o->getComponent<LayoutGroup>() : nullptr;
    if (rect == nullptr || layout == nullptr) {
        return;
    }
    Vec2 wanted = layout->preferredSize();
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        float size = axis == 0 ? wanted.x : wanted.y;
        Rect now = rect->rect();
        float current = axis == 0 ? now.width : now.height;
        // A non-finite size is ignored, and the tolerance keeps a settled rectangle from being
        // written again.
        if (mode == FitMode::PreferredSize && std::isfinite(size) &&
            std::fabs(current - size) > 1e-4f) {
            rect->setSizeWithCurrentAnchors(axis, size);
        }
    }
}

} // namespace lk
