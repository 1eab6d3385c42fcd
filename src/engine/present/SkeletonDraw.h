#pragma once
// Skeletons into a DrawList: every slot's picture, in draw order, as a textured quad tinted by
// the slot's colour times the skeleton's and the component's. Quads in a row that share a
// picture go in one geometry draw. A picture the atlas lacks is left out (once per skeleton
// data and picture, the log says so).

#include "engine/math/Vector.h"
#include "engine/present/DrawList.h"

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace lk {

class Skeleton;
class Camera;
class SkeletonUIGraphic;

class SkeletonDraw {
public:
    // Appends `skeleton`, each point of skeleton space mapped to screen pixels by `toScreen`.
    void append(const Skeleton& skeleton, Color tint, const std::function<Vec2(Vec2)>& toScreen,
                DrawList& out);
    // Every active world skeleton (SkeletonAnimation) of the running player's scenes, through
    // `camera`, by sorting order (then scene order).
    void appendWorldSkeletons(const Camera& camera, float screenHeight, DrawList& out);

private:
    std::set<std::pair<std::string, std::string>> reported_;
};

} // namespace lk
