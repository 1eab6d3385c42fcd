#pragma once
// Which graphics lie under a screen point, topmost first.
//
// A graphic is hit when it is a raycast target, drawn (enabled, on an active object, not being
// destroyed), under an enabled canvas, the point falls inside its rectangle as seen from the
// canvas's event camera, and no raycast filter refuses the point. World-space canvases need a
// camera; without one their graphics are not hit.
//
// Order, topmost first: overlay canvases above camera and world canvases; among overlays the
// higher sorting order, among the others the deeper camera and then the higher sorting order;
// then, inside the same order, the later graphic in the hierarchy; then the nearer one.

#include "engine/ui/events/EventData.h"

#include <vector>

namespace lk {

void raycastGraphics(Vec2 screenPoint, std::vector<RaycastResult>& out);

} // namespace lk
