/*
 * Drives the engine frame by frame. step advances the clock, takes input, runs the fixed physics
 * steps, starts waiting behaviours, then walks the per-frame lists with tasks, delayed calls,
 * phase hooks and operations between them, and near the end frees what was destroyed. A behaviour
 * enters the lists through refreshBehaviour and startPending, and leaves them when it is disabled
 * or marked for destruction. destroy only marks and queues an object, while destroyImmediate runs
 * its last hooks and frees it. Exceptions from behaviour hooks are logged, so one failure does not
 * end the frame.
 */
#include "engine/player/Player.h"

#include "engine/log/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <thread>

namespace lk {

Player* Player::current_ = nullptr;

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;

// The call kinds are flag bits and cannot index lists_ themselves; this gives each one its place
// from 0 to 4.
int slotOf(BehaviourCall call) {
    switch (call) {
    case kCallUpdate:
        return 0;
    case kCallLateUpdate:
        return 1;
    case kCallFixedUpdate:
        return 2;
    case kCallGui:
        return 3;
    case kCallPause:
        return 4;
    }
    return 0;
}
// listBehaviour tries just these flags, so a call kind left out here would never reach its list.
constexpr BehaviourCall kAllCalls[] = {kCallUpdate, kCallLateUpdate, kCallFixedUpdate, kCallGui,
                                       kCallPause};
} // namespace

Player::Player(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), tasks_(time_) {
    if (current_ != nullptr) {
        throw std::logic_error("a Player is already running");
    }
    if (!clock_) {
        clock_ = std::make_unique<RealClock>();
    }
    simulated_ = dynamic_cast<SimulatedClock*>(clock_.get()) != nullptr;
    if (simulated_) {
        // A fixed step is what the test asked for: never cut it.
        auto step = static_cast<float>(static_cast<SimulatedClock&>(*clock_).step());
        time_.setMaximumDeltaTime(std::max(time_.maximumDeltaTime(), step));
        // Simulated frames take no real time, so work on a worker thread would finish on
        // whichever frame it happened to: make every operation finish on the next frame.
        operations_.setCompletionFrames(1);
    }
    // The first frame's delta is measured from this reading, not from the clock's zero.
    lastClock_ = clock_->now();
    current_ = this;
    scenes_ = std::make_unique<SceneManager>(*this);
}

Player::~Player() {
    // Behaviours hear of the end (onDisable, onDestroy) while everything still exists; then the
    // objects go (letting go of the lists), then tasks and the rest.
    for (Scene* scene : scenes_->liveScenes()) {
        for (SceneObject* root : scene->rootObjects()) {
            teardown(*root);
        }
    }
    scenes_.reset();
    current_ = nullptr;
    log::setFrameNumber(0);
}

Player& Player::get() {
    if (current_ == nullptr) {
        throw std::logic_error("no Player is running");
    }
    return *current_;
}

template <class Fn>
void Player::callHook(Behaviour& b, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        reportFailure(b, hook);
    }
}

// Rethrowing is the way to get at the exception's type; one not derived from std::exception keeps
// the default text.
void Player::reportFailure(Behaviour& b, const char* hook) {
    // Called from inside a catch handler: the exception in flight is the failure.
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    SceneObject* o = b.sceneObject();
    log::error("{}.{} on '{}' failed: {}", b.classDesc().name, hook, o ? o->path() : "?", what);
}

void Player::step() {
    advanceTime();
    runHooks(FramePhase::Input); // devices and scripts queue this frame's events
    input_.beginFrame();
    runHooks(FramePhase::AfterInput);
    // Physics comes before startPending, so a behaviour waiting for its start hook gets no
    // fixedUpdate until the next frame at the earliest, though its first update can come in this
    // one.
    runPhysicsSteps();
    // What follows visits only what has work: an idle frame skips the empty queues and lists.
    if (!startQueue_.empty()) {
        startPending();
    }
    lists_[slotOf(kCallUpdate)].forEach([](Behaviour& b) { b.update(); },
                                        [this](Behaviour& b) { reportFailure(b, "update"); });
    tasks_.resumeReady();
    if (!delayedCalls_.empty()) {
        runDelayedCalls();
    }
    runHooks(FramePhase::Tween);
    lists_[slotOf(kCallLateUpdate)].forEach(
        [](Behaviour& b) { b.lateUpdate(); },
        [this](Behaviour& b) { reportFailure(b, "lateUpdate"); });
    runHooks(FramePhase::LateUpdate);
    operations_.pollAll(time_.frameCount());
    runHooks(FramePhase::Render);
    lists_[slotOf(kCallGui)].forEach([](Behaviour& b) { b.onGui(); },
                                     [this](Behaviour& b) { reportFailure(b, "onGui"); });
    if (!delayedDestroys_.empty() || !destroyQueue_.empty() || !scenes_->unloading_.empty()) {
        processDestructions();
    }
    runHooks(FramePhase::EndOfFrame);
}

void Player::run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !quitRequested_; ++i) {
        step();
    }
}

void Player::advanceTime() {
    double now = 0;
    if (simulated_) {
        auto& clock = static_cast<SimulatedClock&>(*clock_); // final: called directly
        clock.beginFrame();
        now = clock.now();
    } else {
        clock_->beginFrame();
        now = clock_->now();
    }
    double real = now - lastClock_;
    lastClock_ = now;
    // A long stall is cut here: with a maximum of 0.1, a frame that took 0.5 s counts as 0.1 s.
    // The other 0.4 s are dropped, not carried over, because lastClock_ already holds the uncut
    // time. realtime_ alone keeps the full amount.
    auto unscaled = static_cast<float>(std::min<double>(real, time_.maximumDeltaTime_));
    ++time_.frameCount_;
    log::setFrameNumber(time_.frameCount_);
    time_.realtime_ = now;
    time_.unscaledDeltaTime_ = unscaled;
    time_.unscaledTime_ += unscaled;
    // Only the scaled clock follows timeScale_. At a scale of 0 it stands still, and so do the
    // physics steps, delayed calls and delayed destructions that are measured by it.
    time_.deltaTime_ = unscaled * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
}

void Player::runPhysicsSteps() {
    time_.fixedAccumulator_ += time_.deltaTime_;
    double step = time_.fixedDeltaTime_;
    int steps = 0;
    // The margin keeps 0.1 s frames of 0.02 s steps at exactly five steps despite rounding.
    while (time_.fixedAccumulator_ + 1e-9 >= step && steps < kMaxPhysicsStepsPerFrame) {
        time_.fixedAccumulator_ -= step;
        time_.fixedTime_ += step;
        ++steps;
        lists_[slotOf(kCallFixedUpdate)].forEach(
            [](Behaviour& b) { b.fixedUpdate(); },
            [this](Behaviour& b) { reportFailure(b, "fixedUpdate"); });
        runHooks(FramePhase::Physics);
    }
    // After the full eight steps the backlog is cut to one step at most, so a slow frame cannot
    // make the following ones slower still. With 0.3 s gathered and 0.02 s steps, eight steps use
    // 0.16 s and the remaining 0.14 s shrinks to 0.02 s.
    if (steps == kMaxPhysicsStepsPerFrame) {
        time_.fixedAccumulator_ = std::min(time_.fixedAccumulator_, step);
    }
}

void Player::startPending() {
    // Behaviours enabled by a start hook start in this same pass.
    while (!startQueue_.empty()) {
        std::vector<Handle<Behaviour>> batch;
        // Swapped out first, because start hooks can add to startQueue_ while the batch is being
        // walked.
        batch.swap(startQueue_);
        for (const Handle<Behaviour>& h : batch) {
            Behaviour* b = h.get();
            if (b == nullptr) {
                continue;
            }
            // Cleared even when the behaviour is skipped below: one disabled before its start must
            // be able to queue again when it is next enabled.
            b->startQueued_ = false;
            if (!b->running_ || b->started_ || b->isDestroying()) {
                continue;
            }
            // Set before the hook, so disabling and enabling again from inside start cannot queue
            // a second start.
            b->started_ = true;
            callHook(*b, "start", [&] { b->start(); });
            // Listing waits until start has returned, so no update comes before it. The hook may
            // have disabled the behaviour or asked for its destruction. If it was disabled and
            // enabled again, it is listed already and CallList::add ignores the repeat.
            if (b->running_ && !b->isDestroying()) {
                listBehaviour(*b);
            }
        }
    }
}

// Brings a behaviour's hooks and list membership in line with its current state. It acts only on a
// change, so calling it again with nothing changed runs no hook. awake needs a live owner but not
// an enabled behaviour, and runs once; onEnable and onDisable follow each switch of running_.
void Player::refreshBehaviour(Behaviour& b) {
    SceneObject* owner = b.sceneObject();
    auto isLive = [&] {
        return owner != nullptr && owner->activeInHierarchy() && !b.isDestroying();
    };
    bool live = isLive();
    if (live && !b.awoken_) {
        b.awoken_ = true;
        callHook(b, "awake", [&] { b.awake(); });
        live = isLive(); // awake may have deactivated or destroyed it
    }
    bool shouldRun = live && b.enabled_;
    if (shouldRun && !b.running_) {
        // Changed before onEnable runs, so a nested refresh from that hook sees the new state and
        // does not enable twice.
        b.running_ = true;
        if (b.started_) {
            // Start has already run, so the behaviour goes straight back to its lists, at the end
            // rather than in its former place.
            listBehaviour(b);
        } else if (!b.startQueued_) {
            // The flag keeps one queue entry per behaviour, even if it is switched off and on
            // several times before its start.
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
        callHook(b, "onEnable", [&] { b.onEnable(); });
    } else if (!shouldRun && b.running_) {
        b.running_ = false;
        unlistBehaviour(b);
        callHook(b, "onDisable", [&] { b.onDisable(); });
    }
    // Turning off just the behaviour leaves its tasks running; they stop here when its object is
    // inactive or absent. For one being destroyed, markDestroying and teardown stop them.
    if (!live && !b.isDestroying()) {
        b.stopAllTasks();
    }
}

void Player::listBehaviour(Behaviour& b) {
    std::uint32_t calls = b.classDesc().flags;
    for (BehaviourCall call : kAllCalls) {
        if ((calls & call) != 0) {
            lists_[slotOf(call)].add(b);
        }
    }
}

void Player::unlistBehaviour(Behaviour& b) {
    // Goes through every list whatever the class flags say; remove ignores a behaviour that is not
    // in the list.
    for (auto& list : lists_) {
        list.remove(b);
    }
}

// The call lists hold raw pointers, so a behaviour must be out of them before its memory goes, or
// the next walk would call into freed memory.
void Player::forget(Behaviour& b) {
    unlistBehaviour(b);
    b.stopAllTasks();
}

void Player::setPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    // Stored before the walk, so a hook that asks for the same state again returns at once instead
    // of starting another round.
    paused_ = paused;
    lists_[slotOf(kCallPause)].forEach(
        [paused](Behaviour& b) { b.onApplicationPause(paused); },
        [this](Behaviour& b) { reportFailure(b, "onApplicationPause"); });
}

// Ids are drawn from one counter for all phases, which is why removeHook needs no phase and
// searches each list in turn.
Player::HookId Player::addHook(FramePhase phase, std::function<void()> hook) {
    HookId id = nextHook_++;
    hooks_[static_cast<std::size_t>(phase)].push_back(
        {id, std::make_unique<const std::function<void()>>(std::move(hook))});
    return id;
}

void Player::removeHook(HookId id) {
    for (auto& hooks : hooks_) {
        auto it =
            std::find_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; });
        if (it == hooks.end()) {
            continue;
        }
        // A count rather than a flag, since a hook may itself set off another walk; nothing is
        // erased until the outermost one ends.
        if (hooksRunning_ > 0) {
            it->removed = true; // erased after the walk, so a hook may remove itself
            hooksRemoved_ = true;
        } else {
            hooks.erase(it);
        }
        return;
    }
}

void Player::runPhaseHooks(std::vector<Hook>& hooks) {
    // Hooks added by a hook run from the next walk on.
    const std::size_t n = hooks.size();
    ++hooksRunning_;
    for (std::size_t i = 0; i < n; ++i) {
        if (hooks[i].removed) {
            continue;
        }
        const std::function<void()>& fn = *hooks[i].fn; // stays put if the vector moves
        try {
            fn();
        } catch (const std::exception& e) {
            log::error("Frame hook failed: {}", e.what());
        } catch (...) {
            // Restored before the exception leaves. Otherwise the count would never return to 0,
            // and hooks removed later would be marked but never erased.
            --hooksRunning_;
            throw;
        }
    }
    if (--hooksRunning_ == 0 && hooksRemoved_) {
        eraseRemovedHooks();
    }
}

void Player::eraseRemovedHooks() {
    for (auto& phase : hooks_) {
        std::erase_if(phase, [](const Hook& h) { return h.removed; });
    }
    hooksRemoved_ = false;
}

void Player::addOperation(std::shared_ptr<AsyncOperation> op) {
    operations_.add(std::move(op), time_.frameCount());
}

TaskHandle Player::startTask(Task task, std::string label) {
    return tasks_.start(std::move(task), kNoObject, std::move(label));
}

// The due time is in scaled game time. Only the method's address is kept, so the MethodDesc must
// outlive the pending call.
void Player::invoke(Behaviour& target, const MethodDesc& method, double delay, double repeatRate) {
    delayedCalls_.push_back(
        {Handle<Behaviour>(&target), &method, time_.time() + delay, repeatRate});
}

void Player::cancelInvoke(const Behaviour& target, std::string_view method) {
    for (auto& c : delayedCalls_) {
        if (c.target.id() == target.id() && (method.empty() || c.method->name == method)) {
            // Marked rather than erased, because a method run by runDelayedCalls may cancel calls
            // while that loop is still indexing the list.
            c.cancelled = true;
        }
    }
}

bool Player::isInvoking(const Behaviour& target, std::string_view method) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.target.id() == target.id() &&
               (method.empty() || c.method->name == method);
    });
}

void Player::runDelayedCalls() {
    // Calls added by a running method wait for the next frame, even with a delay of 0.
    std::size_t n = delayedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall& c = delayedCalls_[i];
        if (c.cancelled || time_.time() + 1e-9 < c.due) {
            continue;
        }
        Behaviour* b = c.target.get();
        if (b == nullptr || b->isDestroying()) {
            c.cancelled = true;
            continue;
        }
        const MethodDesc* method = c.method;
        if (c.repeatRate > 0) {
            // Counted from the due time, not from now, so repeats do not drift: due at 1.0 with a
            // rate of 0.5 and run at 1.02, the next is due at 1.5. After a long frame the missed
            // repeats catch up one per frame.
            c.due += c.repeatRate;
        } else {
            // Set before the call, so isInvoking no longer reports a single call while its method
            // runs.
            c.cancelled = true;
        }
        // The method may call invoke and make the vector reallocate, which would leave c dangling;
        // everything needed from c is read or written before this.
        callHook(*b, method->name.c_str(), [&] { method->call(*method, *b); });
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled; });
}

void Player::destroy(Object& object, float delay) {
    if (delay > 0) {
        // The checks below are left until the delay is over, when processDestructions sends the
        // object through here again. The handle covers an object that is gone by then.
        delayedDestroys_.push_back({Handle<Object>(&object), time_.time() + delay});
        return;
    }
    if (dynamic_cast<Transform*>(&object) != nullptr) {
        log::error("Cannot destroy the transform of '{}'; destroy its object instead",
                   static_cast<Component&>(object).sceneObject()->name());
        return;
    }
    // Marking reaches down the hierarchy, so once a parent is marked, a request for one of its
    // children ends here.
    if (object.isDestroying()) {
        return;
    }
    if (dynamic_cast<SceneObject*>(&object) == nullptr &&
        dynamic_cast<Component*>(&object) == nullptr) {
        log::error("Only scene objects and components can be destroyed this way");
        return;
    }
    markDestroying(object);
    destroyQueue_.emplace_back(&object);
}

void Player::markDestroying(Object& object) {
    if (auto* o = dynamic_cast<SceneObject*>(&object)) {
        o->markDestroying();
        for (const auto& c : o->components()) {
            markDestroying(*c);
        }
        for (std::size_t i = 0; i < o->childCount(); ++i) {
            markDestroying(*o->child(i));
        }
        return;
    }
    object.markDestroying();
    if (auto* b = dynamic_cast<Behaviour*>(&object)) {
        unlistBehaviour(*b); // no more per-frame calls; onDisable comes with the destruction
        b->stopAllTasks();
    }
}

void Player::teardown(Object& object) {
    if (auto* o = dynamic_cast<SceneObject*>(&object)) {
        // The size is read afresh each round, since the hooks run by teardown can change the
        // component list.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            teardown(*o->components()[i]);
        }
        for (std::size_t i = 0; i < o->childCount(); ++i) {
            teardown(*o->child(i));
        }
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&object)) {
        if (b->running_) {
            // Both flags are cleared before their hooks, so a second teardown, even one started
            // from inside a hook, does not repeat them. A behaviour that never awoke gets no
            // onDestroy.
            b->running_ = false;
            unlistBehaviour(*b);
            callHook(*b, "onDisable", [&] { b->onDisable(); });
        }
        if (b->awoken_) {
            b->awoken_ = false;
            callHook(*b, "onDestroy", [&] { b->onDestroy(); });
        }
        b->stopAllTasks();
    }
}

void Player::destroyImmediate(Object& object) {
    if (dynamic_cast<Transform*>(&object) != nullptr) {
        log::error("Cannot destroy a transform; destroy its object instead");
        return;
    }
    auto* sceneObject = dynamic_cast<SceneObject*>(&object);
    auto* component = dynamic_cast<Component*>(&object);
    if (sceneObject == nullptr && component == nullptr) {
        log::error("Only scene objects and components can be destroyed this way");
        return;
    }
    // Taken before any hook runs: if a hook frees the object, the raw pointers above dangle and
    // only the handle can tell.
    Handle<Object> handle(&object);
    markDestroying(object);
    teardown(object);
    if (handle.get() == nullptr) {
        return; // a hook already destroyed it
    }
    if (sceneObject != nullptr) {
        std::unique_ptr<SceneObject> owned = sceneObject->detachFromOwner();
        // A detached object (no owner) is owned by its creator, who frees it.
        owned.reset();
    } else if (SceneObject* owner = component->sceneObject()) {
        owner->removeComponent(*component);
    }
}

void Player::processDestructions() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_) {
            if (time_.time() + 1e-9 >= d.due) {
                if (Object* o = d.target.get()) {
                    destroy(*o);
                }
                // An empty handle marks the entry as handled for the erase below. A target that
                // died early keeps its entry until the due time.
                d.target.reset();
            }
        }
        std::erase_if(delayedDestroys_,
                      [](const DelayedDestroy& d) { return d.target.id() == kNoObject; });
    }
    // onDestroy hooks may destroy more; those go in this same pass.
    while (!destroyQueue_.empty()) {
        std::vector<Handle<Object>> batch;
        // Hooks append to destroyQueue_ during the walk, so the batch is moved out first and the
        // loop repeats until nothing is added.
        batch.swap(destroyQueue_);
        for (const Handle<Object>& h : batch) {
            if (Object* o = h.get()) {
                destroyImmediate(*o);
            }
        }
    }
    scenes_->releaseUnloaded();
}

void destroy(Object* object, float delay) {
    // Null is ignored before Player::get, which throws when no Player is running.
    if (object != nullptr) {
        Player::get().destroy(*object, delay);
    }
}

void destroyImmediate(Object* object) {
    if (object != nullptr) {
        Player::get().destroyImmediate(*object);
    }
}

} // namespace lk
