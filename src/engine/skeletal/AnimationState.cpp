/*
 * Plays animations on numbered tracks and turns their place in time into a skeleton pose. A
 * request passes through makeEntry, which checks it and grows the track list, and then takes its
 * slot through start or waits in the next_ chain of the entry already there. update moves entries
 * on, runs handlers, carries fades and starts queued entries, while apply only reads the result.
 * Entries point into the skeleton data without owning it, which is why setData clears the tracks.
 */
#include "engine/skeletal/AnimationState.h"

#include "engine/log/Log.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace lk {

// With a duration of 2 and 5 seconds played, a loop gives 1 and a single play gives 2. A duration
// of 0 is answered first, since fmod by zero gives NaN.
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
    // With a duration of 2, a step from 1.5 to 6.5 raises the count from 0 to 3 but reports one
    // end. A single play that ended at 2.1 already counts 1, so switching it to looping does not
    // report that end again.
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

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, std::string_view name, bool loop) {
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
    entry->animationData_ = info;
    // Grown only after the checks, so a refused request leaves the list alone and callers can
    // index the returned entry's track directly. Track 3 on an empty list makes four null slots.
    if (tracks_.size() <= static_cast<std::size_t>(track)) {
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    }
    return entry;
}

// Needs the slot to exist already. With a mix time above 0 the old entry lives on in mixingFrom_;
// otherwise the slot lets go of it, and of its queue with it.
void AnimationState::start(std::size_t track, std::shared_ptr<TrackEntry> entry) {
    std::shared_ptr<TrackEntry>& slot = tracks_[track];
    if (slot) {
        entry->mixDuration = mixFor(slot->animationName(), entry->animationName());
        if (entry->mixDuration > 0) {
            // A fade over a fade starts from the entry that was showing most.
            entry->mixingFrom_ = slot;
            slot->next_.reset();
        }
    }
    slot = std::move(entry);
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name,
                                                         bool loop) {
    std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop);
    if (entry) {
        start(static_cast<std::size_t>(track), entry);
    }
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, std::string_view name,
                                                         bool loop, float delay) {
    std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop);
    if (!entry) {
        return nullptr;
    }
    // A NaN delay would make the threshold test in update fail for ever.
    entry->delay = std::isfinite(delay) ? delay : 0.0f;
    std::shared_ptr<TrackEntry> last = tracks_[static_cast<std::size_t>(track)];
    if (!last) {
        start(static_cast<std::size_t>(track), entry);
        return entry;
    }
    while (last->next_) {
        last = last->next_;
    }
    last->next_ = entry;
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

void AnimationState::setMix(std::string_view from, std::string_view to, float seconds) {
    mixes_[{std::string(from), std::string(to)}] =
        std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

// The pair has a direction: a mix set from A to B says nothing about B to A. setMix limits what it
// stores, but defaultMix is a public field and is limited here; with 0 as its first argument, max
// also turns NaN into 0.
float AnimationState::mixFor(std::string_view from, std::string_view to) const {
    auto it = mixes_.find(std::pair<std::string, std::string>(from, to));
    return it != mixes_.end() ? it->second : std::max(0.0f, defaultMix);
}

// Fires keys later than `from`, up to and including `to`, so a key on the border of two steps
// belongs to the first. With a loop of 2 seconds, a step from 1.5 to 4.5 visits cycles 0 to 2; a
// key at 1 lands on 1, 3 and 5, and only 3 fires.
void AnimationState::fireEvents(TrackEntry& entry, double from, double to) {
    const SkeletonAnimationInfo* animation = entry.animationData_;
    if (animation == nullptr || animation->events.empty() || !(to > from)) {
        return;
    }
    double d = entry.duration();
    if (!entry.loop() || d <= 0) {
        // A single play ends at its duration, so the overshoot of its last step reaches no later
        // key. Setting d to 0 then leaves one pass over the keys.
        to = d > 0 ? std::min(to, d) : to;
        d = 0;
    }
    auto firstCycle = d > 0 ? static_cast<long long>(std::floor(std::max(0.0, from) / d)) : 0;
    auto lastCycle = d > 0 ? static_cast<long long>(std::floor(to / d)) : 0;
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const EventKey& key : animation->events) {
            double at = static_cast<double>(cycle) * d + key.time;
            if (at > from && at <= to) {
                if (entry.onEvent) {
                    // Called through a copy, because the handler may assign onEvent and so destroy
                    // the function that is running.
                    auto handler = entry.onEvent;
                    handler(entry, key);
                }
                if (onEvent) {
                    auto handler = onEvent;
                    handler(entry, key);
                }
            }
        }
    }
}

void AnimationState::update(float seconds) {
    if (!(seconds > 0)) {
        return;
    }
    // Over a copy of the list: a handler may set, clear or add tracks, and what it sets starts
    // with the next update. An entry replaced meanwhile is skipped. The buffer is borrowed, so
    // an update started from a handler gets one of its own.
    std::vector<std::shared_ptr<TrackEntry>> list;
    list.swap(updating_);
    list.assign(tracks_.begin(), tracks_.end());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<TrackEntry> entry = list[i];
        auto stillHere = [&] { return i < tracks_.size() && tracks_[i] == entry; };
        if (!entry || !stillHere()) {
            continue;
        }
        // Events at the very start count on the first update.
        double before = entry->trackTime_ == 0 ? -1 : entry->trackTime_;
        bool cycleEnded = entry->advance(seconds);
        fireEvents(*entry, before, entry->trackTime_);
        if (!stillHere()) {
            continue;
        }
        if (cycleEnded && entry->onComplete) {
            auto handler = entry->onComplete; // the handler may replace itself
            handler(*entry);
        }
        if (!stillHere()) {
            continue;
        }
        // The outgoing entry keeps moving but fires no events and no onComplete. The fade runs on
        // unscaled seconds: a mix of 0.5 with steps of 0.25 is half way after one update and over
        // after the second.
        if (entry->mixingFrom_) {
            entry->mixingFrom_->advance(seconds);
            entry->mixTime_ += seconds;
            if (entry->mixTime_ >= entry->mixDuration) {
                entry->mixingFrom_.reset();
            }
        }
        if (const std::shared_ptr<TrackEntry>& next = entry->next_) {
            // Behind an entry of 2 seconds, a delay of 0.5 gives 0.5, a delay of 0 gives 2 and a
            // delay of -0.5 gives 1.5, measured in that entry's own scaled time.
            double threshold = next->delay > 0 ? next->delay : entry->duration() + next->delay;
            if (entry->trackTime_ >= threshold) {
                // `next` refers to a member that start may reset; passing it by value keeps the
                // new entry alive.
                start(i, next);
            }
        }
    }
    // Cleared before it goes back, so the buffer keeps its capacity without keeping replaced
    // entries alive.
    list.clear();
    updating_.swap(list);
}

// Begins from the setup pose because applyAnimation mixes into whatever pose it finds; otherwise
// the last frame would show through wherever nothing is keyed.
void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    for (const std::shared_ptr<TrackEntry>& entry : tracks_) {
        if (!entry || entry->animationData_ == nullptr) {
            continue;
        }
        float alpha = 1;
        if (const std::shared_ptr<TrackEntry>& from = entry->mixingFrom_;
            from && from->animationData_ != nullptr) {
            applyAnimation(*from->animationData_, static_cast<float>(from->animationTime()), 1,
                           skeleton);
            alpha = entry->mixDuration > 0 ? std::min(1.0f, entry->mixTime_ / entry->mixDuration)
                                           : 1.0f;
        }
        applyAnimation(*entry->animationData_, static_cast<float>(entry->animationTime()), alpha,
                       skeleton);
    }
    skeleton.updateWorldTransform();
}

} // namespace lk
