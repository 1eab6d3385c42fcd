#pragma once
// Where the pointer points on the editor's map: its world position through the main camera and
// the ray test against the colliders there (grid cells, road nodes, tower beds, items).

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

#include <optional>

namespace lumenkite::EditorPointer {

// The mouse position in screen pixels (origin bottom-left); (0, 0) without a running player.
lk::Vec2 ScreenPosition();

// The world point under `screen` at depth `z` (the main camera looks along +z); `screen` itself
// at depth z without a camera.
lk::Vec3 WorldAt(lk::Vec2 screen, float z);

// The pointer's world position at depth `z`.
lk::Vec3 World(float z);

// The nearest collider under the pointer, if any.
std::optional<lk::RaycastHit> RayTest();

} // namespace lumenkite::EditorPointer
