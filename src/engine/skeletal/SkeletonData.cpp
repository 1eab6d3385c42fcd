#include "engine/skeletal/SkeletonData.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lk {

const SkeletonAnimationInfo* SkeletonData::findAnimation(std::string_view name) const {
    for (const SkeletonAnimationInfo& a : animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

SkeletonData& SkeletonData::addAnimation(std::string name, float duration) {
    SkeletonAnimationInfo& a = animations.emplace_back();
    a.name = std::move(name);
    a.duration = duration;
    return *this;
}

std::string SkeletonData::displayName() const {
    if (!skeletonName.empty()) {
        return skeletonName;
    }
    if (!assetPath().empty()) {
        return assetPath();
    }
    return "(unnamed)";
}

void SkeletonData::onAfterLoad() {
    std::erase_if(animations, [this](const SkeletonAnimationInfo& a) {
        if (a.name.empty()) {
            log::warning("Skeleton '{}': an animation without a name is ignored", displayName());
            return true;
        }
        return false;
    });
    std::set<std::string, std::less<>> seen;
    for (SkeletonAnimationInfo& a : animations) {
        if (!std::isfinite(a.duration) || a.duration < 0) {
            log::warning("Skeleton '{}': animation '{}' has the duration {}; 0 is used",
                         displayName(), a.name, a.duration);
            a.duration = 0;
        }
        if (!seen.insert(a.name).second) {
            log::warning("Skeleton '{}': animation '{}' is listed twice; the first one is used",
                         displayName(), a.name);
        }
    }
}

} // namespace lk
