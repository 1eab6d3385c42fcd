#pragma once
// The frame loop. One Player runs at a time; it owns the scenes, the time, the stepped tasks and
// the pending asynchronous operations, and drives every behaviour.
//
// A frame, in order:
//   1. advance time (real clock, or one fixed step of the simulated clock)
//   2. Input hooks queue device and scripted events; the input state takes them; AfterInput
//      hooks run (pointer events reach the UI)
//   3. physics steps: per fixed step, fixedUpdate on behaviours, then Physics hooks
//   4. start on behaviours that have not had their first frame
//   5. update
//   6. stepped tasks and delayed calls
//   7. Tween hooks
//   8. lateUpdate
//   9. asynchronous operations that have finished complete (their handlers run)
//  10. Render hooks, then onGui
//  11. requested destructions happen; EndOfFrame hooks (saving preferences …)

#include "engine/async/AsyncOperation.h"
#include "engine/input/Input.h"
#include "engine/player/CallList.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/time/Time.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace lk {

class Behaviour;
struct MethodDesc;

enum class FramePhase {
    Input,      // devices and scripted input queue this frame's events
    AfterInput, // the frame's input state is set: pointer events are dispatched here
    Physics,
    Tween,
    LateUpdate, // after every behaviour's lateUpdate
    Render,
    EndOfFrame
};
inline constexpr std::size_t kFramePhaseCount = 7;

class Player {
public:
    // With no clock, the player runs on real time. On a SimulatedClock every asynchronous
    // operation completes on the frame after it started (AsyncQueue::setCompletionFrames(1)),
    // so such runs repeat exactly.
    explicit Player(std::unique_ptr<Clock> clock = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The running player, or null.
    static Player* current() { return current_; }
    // The running player; throws std::logic_error when there is none.
    static Player& get();

    Time& time() { return time_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return *scenes_; }
    TaskScheduler& tasks() { return tasks_; }
    AsyncQueue& operations() { return operations_; }
    Clock& clock() { return *clock_; }

    // Runs one frame.
    void step();
    // Runs `frames` frames, or until quit is requested.
    void run(std::int64_t frames);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Pauses or resumes the application (focus lost or regained): behaviours hear of it through
    // onApplicationPause. Frames go on running.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Registers a function called at a point of every frame (see the order above).
    using HookId = std::uint64_t;
    HookId addHook(FramePhase phase, std::function<void()> hook);
    void removeHook(HookId id);

    // Queues an operation: it is polled from the next frame on.
    void addOperation(std::shared_ptr<AsyncOperation> op);

    // Destroys a scene object (with its children) or a component at the end of the frame, or
    // after `delay` seconds of game time. Destroying the transform alone is refused.
    void destroy(Object& object, float delay = 0);
    // The same, at once. Not for use on an object whose hook is running.
    void destroyImmediate(Object& object);

    // Starts a task that no behaviour owns.
    TaskHandle startTask(Task task, std::string label = "task");

    // Delayed calls by method name (see Behaviour::invoke).
    void invoke(Behaviour& target, const MethodDesc& method, double delay, double repeatRate);
    void cancelInvoke(const Behaviour& target, std::string_view method);
    bool isInvoking(const Behaviour& target, std::string_view method) const;

    // Number of behaviours receiving each per-frame call (for tests and statistics).
    std::size_t updateCount() const { return lists_[0].size(); }

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class SceneManager;

    struct Hook {
        HookId id;
        // Boxed, so a running hook stays where it is when a hook adds hooks to its phase.
        std::unique_ptr<const std::function<void()>> fn;
        // Removed while hooks were running: it stays alive until the walk is over.
        bool removed = false;
    };
    struct DelayedCall {
        Handle<Behaviour> target;
        const MethodDesc* method;
        double due;
        double repeatRate;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double due;
    };

    void advanceTime();
    // Inline: most phases of most frames have no hook.
    void runHooks(FramePhase phase) {
        if (!hooks_[static_cast<std::size_t>(phase)].empty()) {
            runPhaseHooks(hooks_[static_cast<std::size_t>(phase)]);
        }
    }
    void runPhaseHooks(std::vector<Hook>& hooks);
    // Out of line, so the walk above stays a short loop.
    [[gnu::noinline]] void eraseRemovedHooks();
    void runPhysicsSteps();
    void startPending();
    void runDelayedCalls();
    void processDestructions();

    // Brings a behaviour's state (awake, enabled, listed) in line with its object's.
    void refreshBehaviour(Behaviour& b);
    // Drops every reference the player holds to a behaviour that is going away.
    void forget(Behaviour& b);
    void listBehaviour(Behaviour& b);
    void unlistBehaviour(Behaviour& b);
    void markDestroying(Object& object);
    void teardown(Object& object);
    // Runs one hook of a behaviour, logging what it throws.
    template <class Fn>
    void callHook(Behaviour& b, const char* hook, Fn&& fn);
    void reportFailure(Behaviour& b, const char* hook);

    static Player* current_;

    std::unique_ptr<Clock> clock_;
    Time time_;
    Input input_;
    double lastClock_ = 0;
    bool simulated_ = false;
    TaskScheduler tasks_;
    AsyncQueue operations_;
    std::array<CallList, kBehaviourCallLists> lists_{CallList(0), CallList(1), CallList(2),
                                                     CallList(3), CallList(4)};
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<DelayedCall> delayedCalls_;
    // The hooks of each phase, in the order they were added.
    std::array<std::vector<Hook>, kFramePhaseCount> hooks_;
    int hooksRunning_ = 0;
    bool hooksRemoved_ = false;
    HookId nextHook_ = 1;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::unique_ptr<SceneManager> scenes_;
};

// Shorthands for the running player's destruction.
void destroy(Object* object, float delay = 0);
void destroyImmediate(Object* object);

} // namespace lk
