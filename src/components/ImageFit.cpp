/*
 * Enlarges a UI element uniformly until its height fills the screen, and never shrinks it.
 */
#include "components/ImageFit.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/RectUtility.h"

namespace lumenkite {

void ImageFit::Fit() {
    const lk::UIRect* rect = sceneObject()->uiRect();
    if (rect == nullptr) {
        lk::log::warning("ImageFit on '{}': not a UI element; nothing is scaled",
                         sceneObject()->name());
        return;
    }
    float screenHeight = lk::screenSize().y;
    float height = rect->rect().height;
    // Written as a negation so that NaN is caught along with zero and negative heights.
    if (!(height > 0)) {
        // Any scale would be infinite or flip the element.
        lk::log::warning("ImageFit on '{}': the element's height is {}; nothing is scaled",
                         sceneObject()->name(), height);
        return;
    }
    // A 720-high element on a 1080-high screen gets scale 1.5, replacing its earlier scale; one
    // already 1080 or higher keeps its own.
    if (screenHeight > height) {
        float s = screenHeight / height;
        sceneObject()->transform().setLocalScale({s, s, 1});
    }
}

} // namespace lumenkite
