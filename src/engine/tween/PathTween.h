#pragma once
// A transform along a path: from where it is when the tween starts through the waypoints, at an
// even speed along the way (the share of the way is the share of the path's length).
//
// PathType::Linear goes straight from point to point; PathType::CatmullRom draws a smooth curve
// through every point (uniform Catmull-Rom, the ends' tangents pointing at their neighbours).
// A closed path comes back to the start. A relative path's waypoints are offsets from the start.
//
// With a PathMode other than Ignore the tween also turns the transform to look along the path
// (a little ahead of where it is, setLookAhead), at a fixed point (setLookAt) or at another
// transform (setLookAtTarget):
//   Full3D          the transform's forward (+z) axis points at the look point, its up stays up
//   TopDown2D       turns about the y axis only (a path on the xz plane seen from above)
//   Sidescroller2D  turns about the z axis only, so that its +x axis points along the way

#include "engine/math/Vector.h"
#include "engine/object/Handle.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace lk {

class Transform;

enum class PathType { Linear, CatmullRom };
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

class PathTween final : public Tween {
public:
    PathTween(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type,
              PathMode mode, bool local);

    // Looks at the point `share` of the path further on (default 0.01).
    PathTween& setLookAhead(float share);
    PathTween& setLookAt(Vec3 point);
    PathTween& setLookAtTarget(Transform& target);
    PathTween& setClosed(bool closed = true);

    // The point at share `share` (0..1) of the path; valid once the tween has started.
    Vec3 pointAt(float share) const;
    // The path's length in world (or local) units; valid once the tween has started.
    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }

protected:
    void begin() override;
    void render(float share, int cycle) override;
    float travelDistance() const override { return length(); }

private:
    void orient(Transform& t, Vec3 at, Vec3 lookPoint) const;

    Handle<Transform> transform_;
    std::vector<Vec3> waypoints_;
    PathType type_;
    PathMode mode_;
    bool local_;
    bool closed_ = false;
    float lookAhead_ = 0.01f;
    bool lookAtPoint_ = false;
    Vec3 lookPoint_;
    Handle<Transform> lookTarget_;
    std::vector<Vec3> samples_;  // the path as a polyline
    std::vector<float> lengths_; // length along the path at each sample
};

// World (or, with `local`, local) position along `waypoints`.
std::shared_ptr<PathTween> tweenPath(Transform& target, std::vector<Vec3> waypoints, float duration,
                                     PathType type = PathType::Linear,
                                     PathMode mode = PathMode::Full3D, bool local = false);

} // namespace lk
