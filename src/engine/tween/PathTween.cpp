/*
 * Moves a transform along a polyline prepared when the tween starts. begin() collects the points,
 * samples curves into short straight pieces and stores the running length at each sample; render()
 * turns the eased share into a distance, finds the piece holding it and may then turn the
 * transform towards a look point. Positions and look points are in parent space for a local path
 * and in world space otherwise.
 */
#include "engine/tween/PathTween.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/Values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lk {

namespace {

constexpr int kCurveSamples = 16; // polyline points per curved segment
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 just shape the slopes, which are (p2 - p0) / 2
// and (p3 - p1) / 2.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

} // namespace

PathTween::PathTween(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type,
                     PathMode mode, bool local)
    : Tween(duration), transform_(&target), waypoints_(std::move(waypoints)), type_(type),
      mode_(mode), local_(local) {
    setTarget(&target);
}

PathTween& PathTween::setLookAhead(float share) {
    // The lower bound keeps the look point apart from the position, since a zero offset would give
    // no direction. The three look setters cancel one another, so the last call wins.
    lookAhead_ = std::clamp(std::isfinite(share) ? share : 0.01f, 0.0001f, 1.0f);
    lookAtPoint_ = false;
    lookTarget_ = nullptr;
    return *this;
}

PathTween& PathTween::setLookAt(Vec3 point) {
    lookAtPoint_ = true;
    // Used as given, so on a local path the point must be in the parent's space.
    lookPoint_ = point;
    lookTarget_ = nullptr;
    return *this;
}

PathTween& PathTween::setLookAtTarget(Transform& target) {
    lookTarget_ = &target;
    lookAtPoint_ = false;
    return *this;
}

PathTween& PathTween::setClosed(bool closed) {
    // Read by begin(), so it has to be set before the tween starts.
    closed_ = closed;
    return *this;
}

void PathTween::begin() {
    Transform* t = transform_.get();
    Vec3 start = t == nullptr ? Vec3{} : local_ ? t->localPosition() : t->position();
    std::vector<Vec3> points{start};
    for (Vec3 w : waypoints_) {
        // Relative waypoints are offsets from the start, not from the previous waypoint.
        points.push_back(relative() ? start + w : w);
    }
    if (closed_ && points.size() > 1) {
        points.push_back(start);
    }
    // Done after closing the path: a from tween begins at the last point and ends where the
    // transform was, and a closed path still begins and ends on the same point.
    if (from()) {
        std::reverse(points.begin(), points.end());
    }
    samples_.clear();
    if (type_ == PathType::Linear || points.size() < 3) {
        samples_ = points;
    } else {
        auto at = [&](std::ptrdiff_t i) {
            auto n = static_cast<std::ptrdiff_t>(points.size());
            if (closed_) {
                // The last point repeats the first: wrap over the n - 1 distinct ones.
                std::ptrdiff_t m = n - 1;
                // The remainder of a negative index is negative, hence the added m. For A B C A, m
                // is 3 and index -1 gives C, so the curve is smooth across the seam.
                return points[static_cast<std::size_t>(((i % m) + m) % m)];
            }
            return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
        };
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            auto k = static_cast<std::ptrdiff_t>(i);
            // u stops short of 1 because the next segment starts on that point; the last point is
            // added after the loop. Three points give 2 * 16 + 1 = 33 samples.
            for (int s = 0; s < kCurveSamples; ++s) {
                float u = static_cast<float>(s) / kCurveSamples;
                samples_.push_back(catmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), u));
            }
        }
        samples_.push_back(points.back());
    }
    lengths_.assign(samples_.size(), 0);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        lengths_[i] = lengths_[i - 1] + (samples_[i] - samples_[i - 1]).length();
    }
}

Vec3 PathTween::pointAt(float share) const {
    if (samples_.empty()) {
        return {};
    }
    // Shares outside 0..1, as Back and Elastic produce, stay on the ends of the path.
    if (share <= 0 || samples_.size() == 1 || length() <= 0) {
        return share >= 1 ? samples_.back() : samples_.front();
    }
    if (share >= 1) {
        return samples_.back();
    }
    float along = share * length();
    // lengths_[0] is 0 and along is positive, so i is at least 1. With lengths 0, 3, 4 and share
    // 0.875, along is 3.5: i is 2 and the point lies halfway along the second piece. The cap
    // covers along rounding up to the full length.
    auto next = std::upper_bound(lengths_.begin(), lengths_.end(), along);
    std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(next - lengths_.begin()),
                                          samples_.size() - 1);
    float segment = lengths_[i] - lengths_[i - 1];
    float within = segment > 0 ? (along - lengths_[i - 1]) / segment : 0;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * within;
}

void PathTween::render(float share, int) {
    Transform* t = transform_.get();
    if (t == nullptr || samples_.empty()) {
        return;
    }
    Vec3 at = pointAt(share);
    // Both ends are left unsnapped so that the path starts and finishes exactly on its points.
    if (snapping() && share > 0 && share < 1) {
        at = tween_detail::snapped(at);
    }
    if (local_) {
        t->setLocalPosition(at);
    } else {
        t->setPosition(at);
    }
    if (mode_ == PathMode::Ignore) {
        return;
    }
    Vec3 look;
    // Once the target is gone the handle reads null and the tween looks along the path again.
    if (Transform* other = lookTarget_.get()) {
        look = local_ && t->parent() ? t->parent()->inverseTransformPoint(other->position())
                                     : other->position();
    } else if (lookAtPoint_) {
        look = lookPoint_;
    } else {
        float ahead = std::min(1.0f, share + lookAhead_);
        // At the end there is nothing ahead, so the last step is continued past the position: at
        // share 1 the direction is from the point at 0.99 to the end.
        look = ahead > share ? pointAt(ahead) : at + (at - pointAt(share - lookAhead_));
    }
    orient(*t, at, look);
}

void PathTween::orient(Transform& t, Vec3 at, Vec3 lookPoint) const {
    Vec3 d = lookPoint - at;
    float len = d.length();
    // Keeps the current rotation when the look point coincides with the position, where dividing
    // by the length would fail.
    if (len < 1e-6f) {
        return;
    }
    d = d / len;
    Vec3 euler;
    switch (mode_) {
    case PathMode::Ignore:
        return;
    case PathMode::Full3D:
        // Rounding can push d.y just past 1, where asin gives NaN, hence the clamp. A direction of
        // +x gives yaw 90; straight up gives pitch -90.
        euler = {-std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg,
                 std::atan2(d.x, d.z) * kRadToDeg, 0};
        break;
    case PathMode::TopDown2D:
        euler = {0, std::atan2(d.x, d.z) * kRadToDeg, 0};
        break;
    case PathMode::Sidescroller2D:
        euler = {0, 0, std::atan2(d.y, d.x) * kRadToDeg};
        break;
    }
    if (local_) {
        t.setLocalEulerAngles(euler);
    } else {
        t.setRotation(Quat::fromEuler(euler));
    }
}

std::shared_ptr<PathTween> tweenPath(Transform& target, std::vector<Vec3> waypoints, float duration,
                                     PathType type, PathMode mode, bool local) {
    // Returned as a PathTween rather than a TweenPtr so that the caller can go on to chain the
    // look and closing setters.
    auto tween =
        std::make_shared<PathTween>(target, std::move(waypoints), duration, type, mode, local);
    Tweens::get().add(tween);
    return tween;
}

} // namespace lk
