#pragma once
// The base of components the presentation layer draws: whether they are shown (enabled), the
// material they are drawn with, and their place in the drawing order.
//
// Drawing order: by sorting layer (in the order the presentation layer lists the layer names),
// then by sorting order, lower first; later draws cover earlier ones.

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace lk {

class Renderer : public Behaviour {
    LK_CLASS(Renderer, Behaviour)
public:
    Renderer() = default;

    std::shared_ptr<Material> material;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void describe(TypeBuilder<Renderer>& t) {
        t.field("material", &Renderer::material)
            .field("sortingLayerName", &Renderer::sortingLayerName)
            .field("sortingOrder", &Renderer::sortingOrder);
    }
};

} // namespace lk
