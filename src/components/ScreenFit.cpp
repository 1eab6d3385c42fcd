/*
 * Scales an orthographic camera's size by the ratio of design to screen proportions and clamps the
 * result.
 */
#include "components/ScreenFit.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectUtility.h"

namespace lumenkite {

void ScreenFit::Fit() {
    lk::Camera* camera = mCamera.get();
    if (camera == nullptr) {
        lk::log::warning("ScreenFit on '{}': no camera set; nothing is fitted",
                         sceneObject()->name());
        return;
    }
    lk::Vec2 screen = lk::screenSize();
    auto w = static_cast<int>(screen.x);
    auto h = static_cast<int>(screen.y);
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    // With the default design, a 1080 x 2160 screen has aspect 0.5, so a size of 960 becomes 960 *
    // 1080 / (0.5 * 1920) = 1080.
    float size = camera->orthographicSize * (mScreenx / (aspect * mScreeny));
    camera->orthographicSize = size;
    if (size < minSize) {
        size = minSize;
        camera->orthographicSize = size;
    }
    if (size > maxSize) {
        size = maxSize;
        camera->orthographicSize = size;
    }
}

} // namespace lumenkite
