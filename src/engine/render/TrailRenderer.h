#pragma once
// A ribbon left behind a moving object: the presentation layer records the object's positions
// and draws them as a strip that fades out over `time` seconds, narrowing from `startWidth` at the
// object to `endWidth` at the tail.

#include "engine/render/Renderer.h"

namespace lk {

class TrailRenderer : public Renderer {
    LK_CLASS(TrailRenderer, Renderer)
public:
    TrailRenderer() = default;

    float time = 5; // seconds a point stays in the trail
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    // The object must move this far before the trail takes a new point.
    float minVertexDistance = 0.1f;
    bool emitting = true;

    static void describe(TypeBuilder<TrailRenderer>& t) {
        t.field("time", &TrailRenderer::time)
            .field("startWidth", &TrailRenderer::startWidth)
            .field("endWidth", &TrailRenderer::endWidth)
            .field("startColor", &TrailRenderer::startColor)
            .field("endColor", &TrailRenderer::endColor)
            .field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .field("emitting", &TrailRenderer::emitting);
    }
};

} // namespace lk
