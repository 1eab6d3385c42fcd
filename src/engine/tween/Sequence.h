#pragma once
// A sequence: a tween that plays other tweens (and calls callbacks) on a timeline of its own.
//
//   auto s = lk::makeSequence();
//   s->append(lk::tweenPosition(t, {4, 0, 0}, 1))     // 0 .. 1 s
//       .join(lk::tweenLocalScale(t, {2, 2, 1}, 1))    // 0 .. 1 s, with the move
//       .appendInterval(0.5f)                           // 1 .. 1.5 s: nothing
//       .appendCallback([] { ... })                     // at 1.5 s
//       .append(lk::tweenPosition(t, {0, 0, 0}, 1));   // 1.5 .. 2.5 s
//
// A tween put in a sequence leaves the library's own list: the sequence moves it (it is no
// longer played, paused or auto-killed by itself), and it reads its start values when the
// sequence's playhead first reaches it. Its delay comes before it on the timeline, and an
// endless tween counts one cycle. A sequence is changed only before it starts; a tween can be in
// one sequence only.
//
// The playhead runs forwards and backwards (yoyo loops, playBackwards, goTo). Nested tweens are
// moved in timeline order (backwards: in reverse), each to its own place, so the value of a
// property two of them share is the one of the later tween on the way forwards. Callbacks run
// when the playhead passes their time, in either direction. Sequences use Linear unless an ease
// is set; the ease reshapes the playhead's time.

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace lk {

class Sequence final : public Tween {
public:
    Sequence();
    TweenType type() const override { return TweenType::Sequence; }

    // Each throws std::invalid_argument for a null, killed, already nested or started tween (or
    // the sequence itself), and std::logic_error once the sequence has started.
    Sequence& append(TweenPtr tween);
    Sequence& prepend(TweenPtr tween);
    Sequence& insert(float at, TweenPtr tween);
    // At the same time as the tween added last by append, insert or join.
    Sequence& join(TweenPtr tween);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(Callback callback);
    Sequence& prependCallback(Callback callback);
    Sequence& insertCallback(float at, Callback callback);

    // Tweens and callbacks on the timeline.
    std::size_t size() const { return items_.size(); }

protected:
    void begin() override {}
    void render(float share, int cycle) override { renderAt(share * duration(), share, cycle); }
    void renderAt(double time, float share, int cycle) override;
    void killed() override { killChildren(); }

private:
    struct Item {
        double at = 0;
        TweenPtr tween;
        Callback callback;
        // Where the tween's own place starts (after its delay) and its length there.
        double begins() const;
        double length() const;
    };

    void checkOpen() const;
    void adopt(const TweenPtr& tween);
    void add(Item item);
    void shift(double seconds);
    void updateDuration();
    void killChildren();
    // Drives one item for a playhead moving from `from` to `to`; false when the sequence was
    // killed meanwhile.
    bool visit(const Item& item, double from, double to);

    std::vector<Item> items_; // sorted by `at`, insertion order among equals
    double lastInsert_ = 0;
    double end_ = 0;
    double playhead_ = -1; // before the start
    int playheadCycle_ = 0;
    bool killing_ = false;
};

using SequencePtr = std::shared_ptr<Sequence>;

// A new empty sequence in the library, playing by itself unless the defaults say otherwise.
SequencePtr makeSequence();

} // namespace lk
