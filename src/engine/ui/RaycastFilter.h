#pragma once
// A component that narrows where the graphics on its object (and below it) take pointer hits.
//
// The hit test asks every filter on a hit graphic's object and on its ancestors; one answer of
// false and the graphic is not hit there, so the pointer reaches whatever lies beneath. A filter
// that is a disabled behaviour is not asked.

#include "engine/math/Vector.h"

namespace lk {

class Camera;

class RaycastFilter {
public:
    // `eventCamera` is null for screen-space overlay canvases.
    virtual bool isRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const = 0;

protected:
    ~RaycastFilter() = default;
};

} // namespace lk
