#include "editor/EditorPointer.h"

#include "engine/player/Player.h"
#include "engine/render/Camera.h"

namespace lumenkite::EditorPointer {

lk::Vec2 ScreenPosition() {
    lk::Player* player = lk::Player::current();
    return player != nullptr ? player->input().mousePosition() : lk::Vec2{};
}

lk::Vec3 WorldAt(lk::Vec2 screen, float z) {
    lk::Camera* camera = lk::Camera::main();
    if (camera == nullptr) {
        return {screen.x, screen.y, z};
    }
    // The screen point's z is the distance in front of the camera; for the orthographic map
    // camera any distance gives the same x and y.
    float distance = z - camera->transform()->position().z;
    lk::Vec3 world = camera->screenToWorldPoint({screen.x, screen.y, distance});
    return {world.x, world.y, z};
}

lk::Vec3 World(float z) {
    return WorldAt(ScreenPosition(), z);
}

std::optional<lk::RaycastHit> RayTest() {
    lk::Camera* camera = lk::Camera::main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    return lk::physics::raycast(camera->screenPointToRay(ScreenPosition()));
}

} // namespace lumenkite::EditorPointer
