/*
 * Collects the canvases and effect renderers on and below an object and writes one sorting order
 * to them. UpdateOrder first refreshes the lists that are switched on, then picks the order and
 * hands it to SetOrder, which goes through all three lists.
 */
#include "components/OrderFit.h"

#include "engine/scene/SceneObject.h"

namespace lumenkite {

namespace {

// The components of type T on `root` and its active descendants, in search order.
template <class T>
std::vector<lk::Handle<T>> gather(const lk::SceneObject& root) {
    std::vector<T*> found;
    root.getComponentsInChildren(found, false);
    return {found.begin(), found.end()};
}

template <class T>
void setOrder(const std::optional<std::vector<lk::Handle<T>>>& list, std::int32_t order) {
    if (!list) {
        return;
    }
    for (const lk::Handle<T>& h : *list) {
        if (T* target = h.get()) { // destroyed since it was gathered: skipped
            target->sortingOrder = order;
        }
    }
}

} // namespace

void OrderFit::UpdateOrder() {
    const lk::SceneObject& self = *sceneObject();
    if (CanvasFit) {
        mCavaList = gather<lk::Canvas>(self);
    }
    if (ParticleFit) {
        mParticleList = gather<lk::ParticleRenderer>(self);
    }
    if (TrailRendererFit) {
        mTrailRendererList = gather<lk::TrailRenderer>(self);
    }
    // With a parent canvas at order 5 and addOrder 2 the targets get 7; with no canvas above they
    // get -1 + 2 = 1.
    SetOrder(autoFit ? FindParentOrder() + addOrder : fitOrder);
}

std::int32_t OrderFit::FindParentOrder() const {
    // The search starts at the parent because the object's own canvas can be one of the targets;
    // counting it would add addOrder again on each update.
    for (const lk::SceneObject* o = sceneObject()->parent(); o != nullptr; o = o->parent()) {
        if (const lk::Canvas* canvas = o->getComponent<lk::Canvas>()) {
            return canvas->sortingOrder;
        }
    }
    return -1;
}

void OrderFit::SetOrder(std::int32_t order) {
    setOrder(mCavaList, order);
    setOrder(mParticleList, order);
    setOrder(mTrailRendererList, order);
}

} // namespace lumenkite
