#pragma once
// Resizes an orthographic camera once, when created, so that a portrait design (1080 x 1920 by
// default) keeps its width on screens of other proportions: the size grows on narrower screens
// and shrinks on wider ones, within [minSize, maxSize] (maxSize wins when they cross).

#include "engine/object/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

namespace lumenkite {

class ScreenFit : public lk::Behaviour {
    LK_CLASS(ScreenFit, lk::Behaviour)
public:
    float mScreenx = 1080; // design width
    float mScreeny = 1920; // design height
    float maxSize = 1920;
    float minSize = 850;
    lk::Handle<lk::Camera> mCamera;

    void awake() override { Fit(); }
    // Fits mCamera to the current screen size.
    void Fit();

    static void describe(lk::TypeBuilder<ScreenFit>& t) {
        t.field("mScreenx", &ScreenFit::mScreenx)
            .field("mScreeny", &ScreenFit::mScreeny)
            .field("maxSize", &ScreenFit::maxSize)
            .field("minSize", &ScreenFit::minSize)
            .field("mCamera", &ScreenFit::mCamera)
            .method("Fit", &ScreenFit::Fit);
    }
};

} // namespace lumenkite
