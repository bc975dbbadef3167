// The clocks of a world: scaled game time, unscaled time, the fixed physics step and the wall
// clock. The world advances them each frame; game logic reads them through Component::time().
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Time {
  public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // Scaled seconds of the current frame (unscaled × time scale); inside a physics step, the step.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Scaled seconds since the world began.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }

    // Wall-clock date and time; the system clock unless a test set another.
    std::chrono::system_clock::time_point Now() const {
        return wallClock_ ? wallClock_() : std::chrono::system_clock::now();
    }
    // Wall-clock seconds on an arbitrary epoch, for measuring real durations.
    double WallSeconds() const {
        return std::chrono::duration<double>(Now().time_since_epoch()).count();
    }
    void SetWallClock(WallClock clock) { wallClock_ = std::move(clock); }

    // Called by the world at the start of a frame: `gameDelta` is the real time the game advances
    // by before scaling (capped against hitches), `unscaledDelta` the real time that passed.
    void BeginFrame(float gameDelta, float unscaledDelta) {
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = gameDelta * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDelta;
        ++frameCount_;
    }

    // Inside a physics step deltaTime() is the step; the world switches it around each step.
    void SetInFixedStep(bool inFixedStep) {
        if (inFixedStep == inFixedStep_)
            return;
        inFixedStep_ = inFixedStep;
        std::swap(deltaTime_, frameDeltaTime_);
        if (inFixedStep)
            deltaTime_ = fixedDeltaTime_;
    }
    bool inFixedStep() const { return inFixedStep_; }

  private:
    bool inFixedStep_ = false;
    float frameDeltaTime_ = 0.0f;  // the frame's delta while a physics step runs
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    WallClock wallClock_;
};

}  // namespace platform
