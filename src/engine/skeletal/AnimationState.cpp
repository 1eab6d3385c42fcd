#include "engine/skeletal/AnimationState.h"

#include "engine/log/Log.h"
#include "engine/skeletal/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace lk {

double TrackEntry::animationTime() const {
    if (duration_ <= 0) {
        return 0;
    }
    if (loop_) {
        return std::fmod(trackTime_, static_cast<double>(duration_));
    }
    return std::min(trackTime_, static_cast<double>(duration_));
}

bool TrackEntry::advance(double seconds) {
    if (isComplete()) {
        return false;
    }
    trackTime_ += seconds * (timeScale > 0 ? timeScale : 0.0f);
    if (duration_ <= 0) {
        // Nothing to play: a single play is over at once; a loop of nothing never ends a cycle
        // (it would end infinitely many).
        if (!loop_) {
            completedLoops_ = 1;
            return true;
        }
        return false;
    }
    if (!loop_) {
        if (trackTime_ >= duration_) {
            completedLoops_ = 1;
            return true;
        }
        return false;
    }
    // The loop flag may have been switched on after single plays ended cycles.
    auto cycles = static_cast<int>(std::floor(trackTime_ / duration_));
    if (cycles > completedLoops_) {
        completedLoops_ = cycles;
        return true;
    }
    return false;
}

void AnimationState::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    tracks_.clear();
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name,
                                                         bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        log::error("Animation '{}' cannot be set on track {}: tracks are numbered 0 to {}", name,
                   track, kMaxTracks - 1);
        return nullptr;
    }
    if (!data_) {
        log::error("Animation '{}' cannot be set on track {}: the animation has no skeleton data",
                   name, track);
        return nullptr;
    }
    const SkeletonAnimationInfo* info = data_->findAnimation(name);
    if (info == nullptr) {
        log::error("Skeleton '{}' has no animation named '{}'; track {} is left as it was",
                   data_->displayName(), name, track);
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>(track, info->name, info->duration, loop);
    if (tracks_.size() <= static_cast<std::size_t>(track)) {
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    }
    tracks_[static_cast<std::size_t>(track)] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return nullptr;
    }
    return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < tracks_.size()) {
        tracks_[static_cast<std::size_t>(track)].reset();
    }
}

void AnimationState::clearTracks() {
    for (auto& entry : tracks_) {
        entry.reset();
    }
}

void AnimationState::update(float seconds) {
    if (!(seconds > 0)) {
        return;
    }
    // Over a copy of the list: a completion handler may set, clear or add tracks, and what it
    // sets starts with the next update. An entry replaced meanwhile is skipped.
    // The buffer is borrowed, so an update started from a handler gets one of its own.
    std::vector<std::shared_ptr<TrackEntry>> list;
    list.swap(updating_);
    list.assign(tracks_.begin(), tracks_.end());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<TrackEntry>& entry = list[i];
        if (!entry || i >= tracks_.size() || tracks_[i] != entry) {
            continue;
        }
        if (entry->advance(seconds) && entry->onComplete) {
            auto handler = entry->onComplete; // the handler may replace itself
            handler(*entry);
        }
    }
    list.clear();
    updating_.swap(list);
}

} // namespace lk
