/*
 * Runs coroutine tasks, asynchronous operations and delayed calls on a simulated clock and checks
 * the exact frame in which each wait ends. Every frame adds 0.5 s, so times turn into frame
 * numbers. A started task runs at once up to its first wait and is then resumed from the player's
 * frames, as long as its owner is active and not destroyed.
 */
#include "engine/async/AsyncOperation.h"
#include "engine/task/TaskScheduler.h"
#include "support/PlayerFixture.h"

using namespace lk;

namespace {

class Host : public Behaviour {
    LK_CLASS(Host, Behaviour)
public:
    int pings = 0;
    void Ping() { ++pings; }
    // Makes Ping callable by its name, which invoke and invokeRepeating rely on.
    static void describe(TypeBuilder<Host>& t) { t.method("Ping", &Host::Ping); }
};

class TaskTest : public lk::test::PlayerTest {
protected:
    // The base class, and with it the player, is complete before this member creates its object.
    Host* host = SceneObject::create("Host")->addComponent<Host>();
    std::vector<std::int64_t> marks; // frame numbers at which tasks reached their marks
    void mark() { marks.push_back(player.time().frameCount()); }
};

TEST_F(TaskTest, WaitSecondsEndsOnTheFrameThatReachesTheTime) {
    // The captures live in the lambda object and not in the coroutine, so the lambda has to
    // outlive the task it returns. Keep it in a named variable; a temporary would be gone after
    // the first wait.
    auto task = [this]() -> Task {
        mark();
        co_await waitSeconds(1.0);
        mark();
        co_await nextFrame();
        mark();
    };
    frames(1); // game time 0.5
    host->startTask(task());
    frames(4);
    // Started in frame 1 at 0.5 s: due at 1.5 s, reached in frame 3; one frame more after.
    EXPECT_EQ(marks, (std::vector<std::int64_t>{1, 3, 4}));
}

TEST_F(TaskTest, TasksStopWithTheirObjectButNotWhenDisabled) {
    int ticks = 0;
    auto loop = [&]() -> Task {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    };
    host->startTask(loop());
    // One tick came from startTask itself and two come from these frames.
    frames(2);
    EXPECT_EQ(ticks, 3);
    host->setEnabled(false);
    frames(1);
    EXPECT_EQ(ticks, 4) << "a disabled behaviour's tasks go on";
    host->setEnabled(true);
    host->sceneObject()->setActive(false);
    frames(2);
    EXPECT_EQ(ticks, 4) << "deactivating the object stops them";
    EXPECT_EQ(player.tasks().count(), 0u);

    host->sceneObject()->setActive(true);
    host->startTask(loop());
    // The restarted loop has already made its first tick, the fifth. No frame adds another after
    // the destroy.
    player.destroy(*host->sceneObject());
    frames(2);
    EXPECT_EQ(ticks, 5) << "destroying the owner stops them";
}

TEST_F(TaskTest, NestedTasksRunInsideAndPassExceptionsUp) {
    std::vector<std::string> steps;
    auto inner = [&]() -> Task {
        steps.push_back("inner start");
        co_await nextFrame();
        steps.push_back("inner throws");
        throw std::runtime_error("inner failed");
    };
    auto outer = [&]() -> Task {
        steps.push_back("outer start");
        try {
            co_await inner();
        } catch (const std::exception& e) {
            steps.push_back(std::string("caught: ") + e.what());
        }
        co_await nextFrame();
        steps.push_back("outer end");
    };
    host->startTask(outer());
    EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start"}))
        << "runs at once up to the first wait";
    // In the first frame the inner task throws and the outer one catches at its co_await, then
    // waits again. The second frame ends it.
    frames(2);
    EXPECT_EQ(steps.back(), "outer end");
    EXPECT_EQ(steps[2], "inner throws");
    EXPECT_EQ(steps[3], "caught: inner failed");

    auto failing = []() -> Task {
        co_await nextFrame();
        throw std::runtime_error("nobody catches this");
    };
    host->startTask(failing());
    // With no task awaiting it, the exception ends up in the log as an error and does not leave
    // the frame loop.
    frames(1);
    EXPECT_TRUE(logs.contains(log::Level::Error, "nobody catches this"));
}

// An operation that finishes when the test says so: poll reports the flag.
class ManualOperation : public AsyncOperation {
public:
    bool ready = false;

protected:
    bool poll() override { return ready; }
};

TEST_F(TaskTest, WaitsForOperationsConditionsAndOtherTasks) {
    auto op = std::make_shared<ManualOperation>();
    player.addOperation(op);
    bool flag = false;
    auto waitsOp = [&]() -> Task {
        co_await op;
        mark();
    };
    auto waitsFlag = [&]() -> Task {
        co_await waitUntil([&] { return flag; });
        mark();
    };
    TaskHandle first = host->startTask(waitsOp());
    auto waitsTask = [&, first]() -> Task {
        // Waits through a handle, so the first task keeps running on its own and is not nested in
        // this one.
        co_await waitForTask(first);
        mark();
    };
    host->startTask(waitsFlag());
    host->startTask(waitsTask());
    frames(2);
    EXPECT_TRUE(marks.empty());
    op->ready = true;
    frames(1); // operation completes in frame 3, after the tasks ran
    flag = true;
    frames(2);
    // All in frame 4: the operation's task, the flag's task, and — later in the same pass —
    // the task that waited for the first one to end.
    EXPECT_EQ(marks, (std::vector<std::int64_t>{4, 4, 4}));
}

TEST_F(TaskTest, DelayedCallsByName) {
    host->invoke("Ping", 1.0f);
    host->invokeRepeating("Ping", 2.5f, 1.0f);
    EXPECT_TRUE(host->isInvoking("Ping"));
    // At 0.5 s a frame, the single call is due in frame 2 and the repeating one in frames 5 and 7.
    frames(2); // 1.0 s
    EXPECT_EQ(host->pings, 1);
    frames(3); // 2.5 s
    EXPECT_EQ(host->pings, 2);
    frames(2); // 3.5 s
    EXPECT_EQ(host->pings, 3);
    host->cancelInvoke("Ping");
    frames(4);
    EXPECT_EQ(host->pings, 3);
    EXPECT_FALSE(host->isInvoking("Ping"));

    // The missing method is reported by the call itself, before any frame runs.
    host->invoke("Nope", 0);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Host.Nope"));
}

TEST_F(TaskTest, OperationsCompleteOnAFixedFrameWhenAskedTo) {
    player.operations().setCompletionFrames(3);
    auto op = std::make_shared<ManualOperation>();
    op->ready = true;
    std::int64_t completedAt = 0;
    op->onCompleted([&](AsyncOperation&) { completedAt = player.time().frameCount(); });
    player.addOperation(op); // in frame 0
    // Ready from the start, yet held back until three frames after it was added.
    frames(5);
    EXPECT_EQ(completedAt, 3);

    player.operations().setCompletionFrames(0);
    auto now = std::make_shared<ManualOperation>();
    now->ready = true;
    player.addOperation(now);
    EXPECT_FALSE(now->isDone()) << "never inside the call that started it";
    frames(1);
    EXPECT_TRUE(now->isDone());
    bool late = false;
    now->onCompleted([&](AsyncOperation&) { late = true; });
    EXPECT_TRUE(late) << "a handler added after completion runs at once";
}

} // namespace
