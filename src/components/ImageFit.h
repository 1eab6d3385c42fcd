#pragma once
// Scales its UI element up once, when created, so that its height fills the screen's height in
// pixels. An element already as tall as the screen is left as it is.

#include "engine/scene/Behaviour.h"

namespace lumenkite {

class ImageFit : public lk::Behaviour {
    LK_CLASS(ImageFit, lk::Behaviour)
public:
    void awake() override { Fit(); }
    void Fit();

    static void describe(lk::TypeBuilder<ImageFit>& t) { t.method("Fit", &ImageFit::Fit); }
};

} // namespace lumenkite
