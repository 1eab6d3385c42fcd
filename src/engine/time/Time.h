#pragma once
// Frame time: game time (scaled), unscaled time, real time and the fixed physics step.

#include <chrono>
#include <cstdint>

namespace lk {

// Where real time comes from. A simulated clock advances by a fixed step per frame, so runs
// under it are exactly repeatable.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made.
    virtual double now() = 0;
    // Called once at the start of every frame, before now() is read.
    virtual void beginFrame() {}
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(double step) : step_(step) {}
    double now() override { return now_; }
    void beginFrame() override { now_ += step_; }
    double step() const { return step_; }

private:
    double step_;
    double now_ = 0;
};

class Time {
public:
    // Game time (scaled), in seconds, at the start of this frame.
    double time() const { return time_; }
    // Game time this frame took (scaled).
    float deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Seconds of real time since the player started.
    double realtimeSinceStartup() const { return realtime_; }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0 ? step : fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    // The longest frame the game sees; a longer real frame (a hitch) is cut to this.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

private:
    friend class Player;

    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
};

} // namespace lk
