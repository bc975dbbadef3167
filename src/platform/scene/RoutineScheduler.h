// Runs the timed routines of one world. Start runs a routine up to its first wait; Resume, called
// once per frame by the world after the frame updates, continues every routine whose wait is over.
// Each routine may have an owner tag (its component) so that all of an owner's routines can be
// stopped, or suspended and resumed, together. Timed waits sit in heaps, so waiting routines cost
// nothing per frame.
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
    // Holds every routine of `owner` where it waits: a suspended routine does not resume, and a
    // timed wait keeps the time it had left, which runs on from ResumeAllOf. A routine suspended
    // while it runs is held at its next wait.
    void SuspendAllOf(const void* owner);
    void ResumeAllOf(const void* owner);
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
        detail::WaitKind wait = detail::WaitKind::NextFrame;  // what it waits for now
        double wakeAt = 0.0;     // of a timed wait; while suspended, the time it has left
        std::uint32_t park = 0;  // counts its waits: entries of an earlier one are stale
        std::uint32_t generation = 1;
        bool alive = false;
        bool running = false;  // inside a resume right now
        bool stopRequested = false;
        bool suspended = false;
    };
    struct TimerEntry {
        double wakeAt;
        std::uint64_t sequence;  // keeps the start order among equal wake times
        std::uint32_t index;
        std::uint32_t generation;
        std::uint32_t park;
        bool operator>(const TimerEntry& o) const {
            return wakeAt != o.wakeAt ? wakeAt > o.wakeAt : sequence > o.sequence;
        }
    };
    struct Ref {
        std::uint32_t index;
        std::uint32_t generation;
        std::uint32_t park = 0;
    };

    bool Valid(Ref r) const;
    // The routine still waits in the wait that `r` was entered for.
    bool Waiting(Ref r) const;
    // Enters the task's current wait into its wait list.
    void Enter(std::uint32_t index);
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
