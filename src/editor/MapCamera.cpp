/*
 * Sets the camera's half height from the map's, then its x from the half width that follows.
 */
#include "editor/MapCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void MapCamera::Frame() {
    auto* camera = sceneObject()->getComponent<lk::Camera>();
    if (camera == nullptr) {
        return;
    }
    camera->orthographic = true;
    camera->orthographicSize = mapSize.y / 2 + margin;
    float halfWidth = camera->orthographicSize * camera->aspect();
    lk::Vec3 p = transform()->position();
    // With the default size and margin the view's left edge lies at -634, whatever the aspect.
    transform()->setPosition({-mapSize.x / 2 - margin + halfWidth, 0, p.z});
}

} // namespace lumenkite
