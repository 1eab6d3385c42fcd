#pragma once
// Gives the canvases, particle renderers and trail renderers on its object and below one common
// sorting order, so effects inside UI draw above or below the right UI layer. The order is the
// nearest canvas above the object (the object itself not counted; -1 without one) plus
// `addOrder`, or `fitOrder` when `autoFit` is off.
//
// Targets are gathered from the active objects when UpdateOrder() runs, for each kind whose flag
// is on; a kind whose flag is off keeps the list gathered earlier (or none) and is still set.

#include "engine/object/Handle.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumenkite {

class OrderFit : public lk::Behaviour {
    LK_CLASS(OrderFit, lk::Behaviour)
public:
    bool autoFit = true;
    bool CanvasFit = true;
    bool ParticleFit = true;
    bool TrailRendererFit = true;
    std::int32_t addOrder = 0;
    std::int32_t fitOrder = 0;
    // Gathered targets; none until gathered.
    std::optional<std::vector<lk::Handle<lk::Canvas>>> mCavaList;
    std::optional<std::vector<lk::Handle<lk::ParticleRenderer>>> mParticleList;
    std::optional<std::vector<lk::Handle<lk::TrailRenderer>>> mTrailRendererList;

    void start() override { UpdateOrder(); }
    void UpdateOrder();

    static void describe(lk::TypeBuilder<OrderFit>& t) {
        t.field("autoFit", &OrderFit::autoFit)
            .field("CanvasFit", &OrderFit::CanvasFit)
            .field("ParticleFit", &OrderFit::ParticleFit)
            .field("TrailRendererFit", &OrderFit::TrailRendererFit)
            .field("addOrder", &OrderFit::addOrder)
            .field("fitOrder", &OrderFit::fitOrder)
            .method("UpdateOrder", &OrderFit::UpdateOrder);
    }

private:
    std::int32_t FindParentOrder() const;
    void SetOrder(std::int32_t order);
};

} // namespace lumenkite
