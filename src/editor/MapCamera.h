#pragma once
// Frames the editor's map: one world unit is one UI unit of the map, the map's centre is the
// world origin, and the orthographic camera on the same object shows the whole map height with
// `margin` units around it, the map at the screen's left edge so the panels fit on the right.
// Runs every frame, so the map keeps its place when the window is resized.

#include "engine/scene/Behaviour.h"

namespace lumenkite {

class MapCamera : public lk::Behaviour {
    LK_CLASS(MapCamera, lk::Behaviour)
public:
    lk::Vec2 mapSize{1188, 1920};
    float margin = 40;

    void start() override { Frame(); }
    void update() override { Frame(); }
    void Frame();

    static void describe(lk::TypeBuilder<MapCamera>& t) {
        t.field("mapSize", &MapCamera::mapSize).field("margin", &MapCamera::margin);
    }
};

} // namespace lumenkite
