#pragma once
// The drawing side of a particle effect: how its particles look and where they sort. The
// presentation layer emits, moves and draws the particles from these values.

#include "engine/render/Renderer.h"

namespace lk {

class ParticleRenderer : public Renderer {
    LK_CLASS(ParticleRenderer, Renderer)
public:
    ParticleRenderer() = default;

    int maxParticles = 1000;
    float emissionRate = 10; // particles per second
    float startLifetime = 5; // seconds
    float startSpeed = 5;    // world units per second
    float startSize = 1;     // world units
    Color startColor = Color::white();
    bool playOnAwake = true;
    bool looping = true;

    static void describe(TypeBuilder<ParticleRenderer>& t) {
        t.field("maxParticles", &ParticleRenderer::maxParticles)
            .field("emissionRate", &ParticleRenderer::emissionRate)
            .field("startLifetime", &ParticleRenderer::startLifetime)
            .field("startSpeed", &ParticleRenderer::startSpeed)
            .field("startSize", &ParticleRenderer::startSize)
            .field("startColor", &ParticleRenderer::startColor)
            .field("playOnAwake", &ParticleRenderer::playOnAwake)
            .field("looping", &ParticleRenderer::looping);
    }
};

} // namespace lk
