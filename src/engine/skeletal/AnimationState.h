#pragma once
// The playing side of a skeleton: numbered tracks, each playing one animation of the skeleton's
// data, looping or once, with animations queued after it and cross-fades between them.
//
// Time is given by whoever owns the state (SkeletonAnimation passes its share of the frame's game
// time to update()). A looping track runs on for ever, its animation time wrapping at the end; a
// track that plays once stops at the animation's end and reads as complete. Either way
// `onComplete` runs when an update reaches the end of a cycle (at most once per update).
//
// apply() poses a skeleton: the setup pose, then every track from 0 up, higher tracks over lower
// ones for what they key. While an entry fades in (its mix duration, from setMix or the
// default mix), the entry it replaced is applied under it and the new one is mixed over it
// from 0 to 100 %.
//
// Events: when an update passes an event key of a playing animation, `onEvent` of the entry
// and then of the state run with it (a looping entry passes its events again each cycle).
//
// Entries are shared: one that is replaced or cleared while a caller (or its own handlers)
// still holds it stays valid, and simply no longer advances.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lk {

class Skeleton;
class SkeletonData;
struct SkeletonAnimationInfo;
struct EventKey;

class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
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
    // Seconds over which this entry fades in over the one it replaced.
    float mixDuration = 0;
    // How far the fade has come (seconds).
    float mixTime() const { return mixTime_; }
    // The entry this one fades in over, or null once the fade is done.
    const std::shared_ptr<TrackEntry>& mixingFrom() const { return mixingFrom_; }
    // For a queued entry: seconds after the previous entry started; 0 or less: once the
    // previous one has finished a cycle (plus this, when negative).
    float delay = 0;
    // The entry queued after this one, or null.
    const std::shared_ptr<TrackEntry>& next() const { return next_; }

    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&, const EventKey&)> onEvent;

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
    float mixTime_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::shared_ptr<TrackEntry> next_;
    const SkeletonAnimationInfo* animationData_ = nullptr;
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
    // there (fading over it for the mix duration). An unknown name, a missing skeleton or a
    // track outside 0..kMaxTracks-1 logs an error, leaves the track as it was and answers null.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // Queues the animation after the last one of `track` (see TrackEntry::delay); on an empty
    // track it starts at once. Errors as for setAnimation.
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop,
                                             float delay = 0);
    // What plays on `track`, or null.
    std::shared_ptr<TrackEntry> current(int track) const;
    void clearTrack(int track);
    void clearTracks();
    // One more than the highest track that has ever been used.
    std::size_t trackCount() const { return tracks_.size(); }

    // The cross-fade from one animation to another; `defaultMix` for pairs not set.
    void setMix(std::string_view from, std::string_view to, float seconds);
    float mixFor(std::string_view from, std::string_view to) const;
    float defaultMix = 0;

    std::function<void(TrackEntry&, const EventKey&)> onEvent;

    // Moves every track on by `seconds` of time (ignored unless positive).
    void update(float seconds);
    // Poses `skeleton` (made from this state's data) for the current place of every track, and
    // works out its world transforms.
    void apply(Skeleton& skeleton) const;

private:
    std::shared_ptr<TrackEntry> makeEntry(int track, std::string_view name, bool loop);
    void start(std::size_t track, std::shared_ptr<TrackEntry> entry);
    void fireEvents(TrackEntry& entry, double from, double to);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<std::shared_ptr<TrackEntry>> updating_; // reused by update()
    std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
};

} // namespace lk
