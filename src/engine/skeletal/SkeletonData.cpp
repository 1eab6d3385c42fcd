/*
 * Finds the parts of a skeleton by name and repairs loaded data so that posing can rely on it. The
 * searches run through the lists in order, return the first match and answer null or -1 when there
 * is none. onAfterLoad puts the data into the state the posing code expects: parents listed before
 * their children, slots on existing bones, and keys sorted at finite times of 0 or more.
 */
#include "engine/skeletal/SkeletonData.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lk {

namespace {

float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

template <class Key>
void sortKeys(std::vector<Key>& keys, float& last) {
    // `last` is carried from call to call, so after an animation's timelines have been sorted it
    // holds the latest key time among them.
    for (Key& k : keys) {
        k.time = std::max(0.0f, finite(k.time));
        last = std::max(last, k.time);
    }
    // Stable, so keys of equal time keep their listed order; events at the same time fire in that
    // order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

const SkeletonAnimationInfo* SkeletonData::findAnimation(std::string_view name) const {
    for (const SkeletonAnimationInfo& a : animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

// Growing the list can move its elements, so pointers from findAnimation, including those held by
// track entries, must not be used after this call.
SkeletonData& SkeletonData::addAnimation(std::string name, float duration) {
    SkeletonAnimationInfo& a = animations.emplace_back();
    a.name = std::move(name);
    a.duration = duration;
    return *this;
}

int SkeletonData::boneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::slotIndex(std::string_view name) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const SkinData* SkeletonData::findSkin(std::string_view name) const {
    for (const SkinData& s : skins) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// Slot and name must both match. A skin that lacks the attachment falls back to the skin named
// "default", so it needs to list only what it changes; a null skin goes straight there.
const AttachmentData* SkeletonData::findAttachment(const SkinData* skin, std::string_view slot,
                                                   std::string_view name) const {
    auto in = [&](const SkinData* s) -> const AttachmentData* {
        if (s == nullptr) {
            return nullptr;
        }
        for (const AttachmentData& a : s->attachments) {
            if (a.slot == slot && a.name == name) {
                return &a;
            }
        }
        return nullptr;
    };
    const AttachmentData* found = in(skin);
    return found != nullptr ? found : in(findSkin("default"));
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

// Bones are repaired first because the slots are then checked against them.
void SkeletonData::onAfterLoad() {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BoneData& b = bones[i];
        b.position = {finite(b.position.x), finite(b.position.y)};
        b.rotation = finite(b.rotation);
        b.scale = {finite(b.scale.x), finite(b.scale.y)};
        int parent = b.parent.empty() ? -1 : boneIndex(b.parent);
        // The parent's index must be below the bone's own: bone 2 may hang on 0 or 1, but not on
        // itself or on 3. This rules out cycles and lets updateWorldTransform work in one pass.
        if (!b.parent.empty() && (parent < 0 || parent >= static_cast<int>(i))) {
            log::warning("Skeleton '{}': bone '{}' has the parent '{}', which is not a bone "
                         "listed before it; it becomes a root",
                         displayName(), b.name, b.parent);
            b.parent.clear();
        }
    }
    std::erase_if(slots, [this](SlotData& s) {
        if (boneIndex(s.bone) >= 0) {
            return false;
        }
        if (bones.empty()) {
            log::warning("Skeleton '{}': slot '{}' is dropped: the skeleton has no bones",
                         displayName(), s.name);
            return true;
        }
        log::warning("Skeleton '{}': slot '{}' is on the unknown bone '{}'; it hangs on '{}'",
                     displayName(), s.name, s.bone, bones.front().name);
        s.bone = bones.front().name;
        return false;
    });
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
        float last = 0;
        for (BoneTimeline& t : a.bones) {
            sortKeys(t.rotate, last);
            sortKeys(t.translate, last);
            sortKeys(t.scale, last);
        }
        for (SlotTimeline& t : a.slots) {
            sortKeys(t.color, last);
            sortKeys(t.attachment, last);
        }
        sortKeys(a.drawOrder, last);
        sortKeys(a.events, last);
        // A duration of 0 is replaced by the latest key time: with last keys at 0.5 and 1.25 it
        // becomes 1.25. Without keys it stays 0.
        if (a.duration == 0) {
            a.duration = last;
        }
        // The duplicate stays in the list, but findAnimation stops at the first match and so does
        // not return it.
        if (!seen.insert(a.name).second) {
            log::warning("Skeleton '{}': animation '{}' is listed twice; the first one is used",
                         displayName(), a.name);
        }
    }
}

} // namespace lk
