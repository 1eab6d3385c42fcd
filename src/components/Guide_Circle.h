#pragma once
// The circle of MaskImage for an object that carries an ordinary image: feeds that image's
// material the centre ("_Center") and radius ("_Silder") of a circle around the target. It does
// no touch filtering.

#include "engine/object/Handle.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/UIRect.h"

#include <array>
#include <memory>

namespace lk {
class Canvas;
}

namespace lumenkite {

class Guide_Circle : public lk::Behaviour {
    LK_CLASS(Guide_Circle, lk::Behaviour)
public:
    Guide_Circle() = default;

    lk::Handle<lk::UIRect> target;
    std::shared_ptr<lk::Material> material;
    float diameter = 0;
    float current = 0;
    std::array<lk::Vec3, 4> corners{};

    void SetTarget(lk::UIRect* newTarget);
    void RefreshView();
    lk::Vec2 WordToCanvasPos(const lk::Canvas& canvas, lk::Vec3 world) const;

    void awake() override;

    static void describe(lk::TypeBuilder<Guide_Circle>& t) {
        t.field("target", &Guide_Circle::target)
            .field("current", &Guide_Circle::current)
            .method("RefreshView", &Guide_Circle::RefreshView);
    }
};

} // namespace lumenkite
