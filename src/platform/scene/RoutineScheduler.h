// Runs the timed routines of one world. Start runs a routine up to its first wait; Resume, called
// once per frame by the world after the frame updates, continues every routine whose wait is over.
// Each routine may have an owner tag (its component) so that all of an owner's routines can be
// stopped together. Timed waits sit in heaps, so waiting routines cost nothing per frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/Routine.h"

namespace platform {

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts `routine` and runs it up to its first wait. Returns a handle of none if it already
    // finished there.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    // Stops a routine; a routine may stop itself, it then ends at its next wait.
    void Stop(RoutineHandle handle);
    void StopAllOf(const void* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Sets the clocks of the frame that begins; waits started from now on count from them.
    void BeginFrame(double time, double unscaledTime, std::uint64_t frame);
    // Resumes the routines whose waits are over (once per frame, after the frame updates).
    void Resume();

    std::size_t RunningCount() const { return running_; }

    // Used by the awaiters of Routine.h.
    void Park(detail::WaitKind kind, double seconds, std::function<bool()> condition,
              std::coroutine_handle<> leaf);
    static RoutineScheduler* Active() { return active_; }

  private:
    struct Task {
        std::coroutine_handle<> root;
        std::coroutine_handle<> leaf;  // the innermost routine, where the wait is
        const void* owner = nullptr;
        std::function<bool()> condition;
        std::uint64_t parkedFrame = 0;
        std::uint32_t generation = 1;
        bool alive = false;
        bool running = false;  // inside a resume right now
        bool stopRequested = false;
    };
    struct TimerEntry {
        double wakeAt;
        std::uint64_t sequence;  // keeps the start order among equal wake times
        std::uint32_t index;
        std::uint32_t generation;
        bool operator>(const TimerEntry& o) const {
            return wakeAt != o.wakeAt ? wakeAt > o.wakeAt : sequence > o.sequence;
        }
    };
    struct Ref {
        std::uint32_t index;
        std::uint32_t generation;
    };

    bool Valid(Ref r) const;
    void RunTask(std::uint32_t index);
    void Finish(std::uint32_t index);
    void ResumeTimers(std::vector<TimerEntry>& heap, double now, std::uint64_t frame);

    std::vector<Task> tasks_;
    std::vector<std::uint32_t> free_;
    std::vector<TimerEntry> scaledTimers_;
    std::vector<TimerEntry> unscaledTimers_;
    std::vector<Ref> nextFrame_;
    std::vector<Ref> nextFrameSwap_;
    std::vector<Ref> conditions_;
    std::vector<Ref> conditionsSwap_;
    std::vector<TimerEntry> deferred_;
    std::uint32_t current_ = ~0u;
    std::uint64_t sequence_ = 0;
    std::uint64_t frame_ = 0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::size_t running_ = 0;

    static inline RoutineScheduler* active_ = nullptr;
};

}  // namespace platform
