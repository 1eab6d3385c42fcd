#pragma once
// The playing side of a skeleton: numbered tracks, each playing one animation of the skeleton's
// data, looping or once.
//
// Time is given by whoever owns the state (SkeletonAnimation passes its share of the frame's game
// time to update()). A looping track runs on for ever, its animation time wrapping at the end; a
// track that plays once stops at the animation's end and reads as complete. Either way
// `onComplete` runs when an update reaches the end of a cycle (at most once per update).
//
// Entries are shared: one that is replaced or cleared while a caller (or its own completion
// handler) still holds it stays valid, and simply no longer advances.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class SkeletonData;

class TrackEntry {
public:
    TrackEntry(int track, std::string animation, float duration, bool loop)
        : track_(track), animation_(std::move(animation)), duration_(duration), loop_(loop) {}

    int trackIndex() const { return track_; }
    const std::string& animationName() const { return animation_; }
    float duration() const { return duration_; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    // Seconds played since the animation was set (keeps growing while looping).
    double trackTime() const { return trackTime_; }
    // The place in the animation: trackTime wrapped into [0, duration) while looping, held at
    // the duration once a single play is over.
    double animationTime() const;
    // Cycles finished so far.
    int completedLoops() const { return completedLoops_; }
    // A track that plays once and has reached the end.
    bool isComplete() const { return !loop_ && completedLoops_ > 0; }

    // Multiplies the time this track receives; 0 holds it, negative values count as 0.
    float timeScale = 1;
    std::function<void(TrackEntry&)> onComplete;

private:
    friend class AnimationState;
    // Moves on by `seconds`; true when a cycle ended.
    bool advance(double seconds);

    int track_;
    std::string animation_;
    float duration_;
    bool loop_;
    double trackTime_ = 0;
    int completedLoops_ = 0;
};

class AnimationState {
public:
    // A script can ask for any number; tracks are a short list, so the index is capped.
    static constexpr int kMaxTracks = 64;

    AnimationState() = default;
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    const SkeletonData* data() const { return data_.get(); }
    // Changes the skeleton; every track is cleared.
    void setData(std::shared_ptr<const SkeletonData> data);

    // Starts the animation called `name` on `track` from its beginning, replacing what played
    // there. An unknown name, a missing skeleton or a track outside 0..kMaxTracks-1 logs an
    // error, leaves the track as it was and answers null.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // What plays on `track`, or null.
    std::shared_ptr<TrackEntry> current(int track) const;
    void clearTrack(int track);
    void clearTracks();
    // One more than the highest track that has ever been used.
    std::size_t trackCount() const { return tracks_.size(); }

    // Moves every track on by `seconds` of time (ignored unless positive).
    void update(float seconds);

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<std::shared_ptr<TrackEntry>> updating_; // reused by update()
};

} // namespace lk
