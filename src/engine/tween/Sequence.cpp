/*
 * Keeps a time-sorted list of tweens and callbacks and drives them from one playhead. While the
 * sequence is still open, the adding methods check their input, place an item at a time in seconds
 * and update end_ and the duration with it. Once it runs, renderAt turns an update into a playhead
 * move and passes the items to visit, in list order forwards and in reverse backwards. visit
 * starts, moves or skips a child, or runs a callback, and its result ends the pass when the
 * sequence has been killed.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lk {

Sequence::Sequence() : Tween(0) {
    const TweenDefaults& d = tweenDefaults();
    playing_ = d.autoPlay == AutoPlay::All || d.autoPlay == AutoPlay::AutoPlaySequences;
    playPending_ = playing_;
    setEase(Ease::Linear);
}

SequencePtr makeSequence() {
    auto sequence = std::make_shared<Sequence>();
    Tweens::get().add(sequence);
    return sequence;
}

double Sequence::Item::begins() const {
    return tween ? at + tween->delay() : at;
}

double Sequence::Item::length() const {
    if (!tween) {
        return 0;
    }
    return tween->loops() < 0 ? tween->duration() : tween->fullDuration();
}

void Sequence::checkOpen() const {
    if (hasStarted() || !isActive()) {
        throw std::logic_error("a sequence cannot be changed once it has started or been killed");
    }
}

// The checks come before the first change, so a refused tween and the sequence both stay as they
// were.
void Sequence::adopt(const TweenPtr& tween) {
    checkOpen();
    if (!tween || !tween->isActive()) {
        throw std::invalid_argument("only a running tween can be put in a sequence");
    }
    if (tween.get() == this) {
        throw std::invalid_argument("a sequence cannot contain itself");
    }
    if (tween->isInSequence()) {
        throw std::invalid_argument("the tween is in a sequence already");
    }
    // A from tween is let in even if it has started.
    if (tween->hasStarted() && !tween->from()) {
        throw std::invalid_argument("a tween that has started cannot be put in a sequence");
    }
    if (tween->loops() < 0) {
        tween->setLoops(1, tween->loopType());
    }
    tween->adoptBy();
}

void Sequence::add(Item item) {
    // upper_bound finds the first item that is strictly later, so items at equal times keep their
    // order of insertion.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](double t, const Item& i) { return t < i.at; });
    items_.insert(at, std::move(item));
    updateDuration();
}

void Sequence::shift(double seconds) {
    for (Item& item : items_) {
        item.at += seconds;
    }
    lastInsert_ += seconds;
}

void Sequence::updateDuration() {
    end_ = 0;
    for (const Item& item : items_) {
        // The latest end counts, not that of the last item: places 0 to 3 and 1 to 2 give 3.
        end_ = std::max(end_, item.begins() + item.length());
    }
    setDuration(static_cast<float>(end_));
}

Sequence& Sequence::append(TweenPtr tween) {
    adopt(tween);
    // Taken before add moves end_ on, so that a following join starts together with this tween and
    // not after it.
    lastInsert_ = end_;
    add({end_, std::move(tween), nullptr});
    return *this;
}

Sequence& Sequence::prepend(TweenPtr tween) {
    adopt(tween);
    // Read before the tween is moved from. A delay of 0.5 and one cycle of 2 s push everything
    // else back by 2.5.
    double length =
        tween->delay() + (tween->loops() < 0 ? tween->duration() : tween->fullDuration());
    shift(length);
    // Must follow shift, which moves lastInsert_ as well.
    lastInsert_ = 0;
    add({0, std::move(tween), nullptr});
    return *this;
}

Sequence& Sequence::insert(float at, TweenPtr tween) {
    adopt(tween);
    lastInsert_ = std::isfinite(at) ? std::max(0.0f, at) : 0.0f;
    add({lastInsert_, std::move(tween), nullptr});
    return *this;
}

Sequence& Sequence::join(TweenPtr tween) {
    adopt(tween);
    add({lastInsert_, std::move(tween), nullptr});
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    checkOpen();
    end_ += std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    setDuration(static_cast<float>(end_));
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    checkOpen();
    double s = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    shift(s);
    // Raised by hand because updateDuration looks at items only: a sequence holding just an
    // interval would get length 0.
    end_ += s;
    setDuration(static_cast<float>(end_));
    return *this;
}

// Leaves lastInsert_ alone, so a join after a callback still goes with the tween placed last.
Sequence& Sequence::appendCallback(Callback callback) {
    checkOpen();
    add({end_, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::prependCallback(Callback callback) {
    checkOpen();
    add({0, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::insertCallback(float at, Callback callback) {
    checkOpen();
    add({std::isfinite(at) ? std::max(0.0f, at) : 0.0f, nullptr, std::move(callback)});
    return *this;
}

void Sequence::killChildren() {
    if (killing_) {
        return;
    }
    killing_ = true;
    for (const Item& item : items_) {
        if (item.tween) {
            item.tween->silent_ = silent_;
            item.tween->markKilled();
        }
    }
}

bool Sequence::visit(const Item& item, double from, double to) {
    if (item.callback) {
        // The end of the move counts and its start does not, so stopping on a callback's time runs
        // it once: for one at 1.5, the move 1 to 1.5 runs it and 1.5 to 2 does not.
        bool passed =
            to >= from ? (from < item.at && item.at <= to) : (to <= item.at && item.at < from);
        return !passed || call(item.callback);
    }
    Tween& child = *item.tween;
    if (!child.isActive()) {
        return true;
    }
    if (!child.targetAlive()) {
        child.markKilled();
        return true;
    }
    if (!child.hasStarted() && to < item.begins()) {
        return true; // not reached yet
    }
    // For a child that begins at 1 and is 2 long, playhead 2.5 gives 1.5 and playhead 5 gives 2.
    double local = std::clamp(to - item.begins(), 0.0, item.length());
    // Place 0 is skipped only while the playhead is before the child, so a child of length zero is
    // still moved once it is reached.
    if (child.hasStarted() && child.startCalled_ && local == child.position() &&
        (local > 0 || to < item.begins())) {
        return true; // nothing changes for it
    }
    child.startIfNeeded();
    if (child.isActive()) {
        child.moveTo(local);
    }
    // Starting or moving the child may have killed this sequence, so the caller has to know.
    return isActive();
}

void Sequence::renderAt(double time, float share, int cycle) {
    // Linear: the playhead is the time itself (no rounding through the share); a yoyo's odd
    // cycles run it backwards.
    bool back = loopType() == LoopType::Yoyo && cycle % 2 == 1;
    // In a yoyo of 2 s, time 0.5 of cycle 1 puts the playhead at 1.5.
    double t = hasLinearEase() ? (back ? duration() - time : time)
                               : static_cast<double>(share) * duration();
    if (cycle != playheadCycle_ && loopType() != LoopType::Yoyo) {
        // A restart: back to the start without passing anything on the way.
        if (cycle > playheadCycle_) {
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                if (it->tween && it->tween->hasStarted() && it->tween->isActive()) {
                    it->tween->resetPlace(false);
                }
            }
            // Below 0, so that a callback at time 0 is passed again; duration() + 1 does the same
            // for one at the very end.
            playhead_ = -1;
        } else {
            playhead_ = duration() + 1;
        }
    }
    playheadCycle_ = cycle;
    double from = playhead_;
    playhead_ = t;
    if (t >= from) {
        for (const Item& item : items_) {
            if (!visit(item, from, t)) {
                return;
            }
        }
    } else {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!visit(*it, from, t)) {
                return;
            }
        }
    }
}

} // namespace lk
