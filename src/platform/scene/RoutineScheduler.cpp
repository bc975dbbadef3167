/*
 * Runs coroutines in reusable task slots and resumes each when its wait is over. Start takes over
 * the coroutine and runs it to its first wait, which comes back through ParkCurrent and Park and
 * is listed by Enter. Once a frame BeginFrame must set the clocks before Resume goes through the
 * next-frame list, the two timer heaps and the conditions, in that order. Stopping or suspending a
 * task leaves its list entries in place; the generation of the slot and the park count of the wait
 * tell the stale ones apart.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace detail {

// A wait does not know its scheduler, so it asks for the active one, which RunTask sets around
// each resume.
void ParkCurrent(WaitKind kind, double seconds, std::function<bool()> condition,
                 std::coroutine_handle<> leaf) {
    RoutineScheduler* scheduler = RoutineScheduler::Active();
    assert(scheduler && "a routine must be started with StartRoutine before it can wait");
    scheduler->Park(kind, seconds, std::move(condition), leaf);
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (Task& t : tasks_) {
        // A free slot has a null root, which must not be destroyed.
        if (t.alive)
            t.root.destroy();
    }
}

bool RoutineScheduler::Valid(Ref r) const {
    return r.index < tasks_.size() && tasks_[r.index].alive &&
           tasks_[r.index].generation == r.generation;
}

// An entry counts only if its task still lives, is not suspended and has not entered another wait
// since.
bool RoutineScheduler::Waiting(Ref r) const {
    if (!Valid(r))
        return false;
    const Task& t = tasks_[r.index];
    return !t.suspended && t.park == r.park;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle && Valid(Ref{handle.index, handle.generation}) &&
           !tasks_[handle.index].stopRequested;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    // The slot owns the coroutine from here on; the emptied Routine no longer destroys it.
    auto handle = routine.Release();
    if (!handle)
        return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    Task& t = tasks_[index];
    t.root = handle;
    t.leaf = handle;
    t.owner = owner;
    t.alive = true;
    t.stopRequested = false;
    t.suspended = false;
    ++running_;
    const RoutineHandle result{index, t.generation};
    RunTask(index);
    // A routine that ended within its first run has already been through Finish, which raised the
    // generation, so the caller gets an empty handle.
    return Valid(Ref{result.index, result.generation}) ? result : RoutineHandle{};
}

void RoutineScheduler::RunTask(std::uint32_t index) {
    // Runs nest when a routine starts another. Restoring both values afterwards lets the outer
    // routine's next wait reach its own task.
    RoutineScheduler* previousActive = active_;
    const std::uint32_t previousCurrent = current_;
    active_ = this;
    current_ = index;
    tasks_[index].running = true;
    // Copy the handle: resuming may start other routines and grow tasks_.
    std::coroutine_handle<> leaf = tasks_[index].leaf;
    leaf.resume();
    Task& t = tasks_[index];
    t.running = false;
    active_ = previousActive;
    current_ = previousCurrent;
    // The root is asked, not the leaf: an awaited inner routine that ends hands control back to
    // the one awaiting it, and the task goes on.
    if (t.root.done() || t.stopRequested)
        Finish(index);
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Task& t = tasks_[index];
    t.root.destroy();  // destroys the awaited inner routines with it
    t.root = {};
    t.leaf = {};
    t.condition = nullptr;
    t.alive = false;
    t.stopRequested = false;
    t.suspended = false;
    // Makes old handles and list entries invalid before the slot is reused. On overflow 0 is
    // skipped, as it never names a routine.
    if (++t.generation == 0)
        t.generation = 1;
    free_.push_back(index);
    --running_;
}

void RoutineScheduler::Park(detail::WaitKind kind, double seconds, std::function<bool()> condition,
                            std::coroutine_handle<> leaf) {
    assert(current_ < tasks_.size());
    Task& t = tasks_[current_];
    // The innermost routine that waits, which may be one awaited by the root; the next run
    // continues there.
    t.leaf = leaf;
    t.parkedFrame = frame_;
    t.wait = kind;
    t.condition = std::move(condition);
    if (t.suspended) {
        // Suspended while it ran: it keeps the whole wait for when it resumes.
        t.wakeAt = seconds;
        return;
    }
    // From a duration to a point in time: 0.5 seconds asked for at time 10 gives 10.5.
    t.wakeAt = seconds + (kind == detail::WaitKind::Unscaled ? unscaledTime_ : time_);
    Enter(current_);
}

void RoutineScheduler::Enter(std::uint32_t index) {
    Task& t = tasks_[index];
    // Raising the park count outdates every earlier entry of this task, so at most one can resume
    // it.
    const Ref ref{index, t.generation, ++t.park};
    switch (t.wait) {
        case detail::WaitKind::Scaled:
            scaledTimers_.push_back({t.wakeAt, ++sequence_, ref.index, ref.generation, ref.park});
            // With std::greater the front is the earliest timer, which the loop in ResumeTimers
            // relies on.
            std::push_heap(scaledTimers_.begin(), scaledTimers_.end(), std::greater<>{});
            break;
        case detail::WaitKind::Unscaled:
            unscaledTimers_.push_back({t.wakeAt, ++sequence_, ref.index, ref.generation, ref.park});
            std::push_heap(unscaledTimers_.begin(), unscaledTimers_.end(), std::greater<>{});
            break;
        case detail::WaitKind::NextFrame:
            nextFrame_.push_back(ref);
            break;
        case detail::WaitKind::Until:
            conditions_.push_back(ref);
            break;
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    const Ref ref{handle.index, handle.generation};
    if (!Valid(ref))
        return;
    Task& t = tasks_[ref.index];
    // A coroutine may not be destroyed while it executes, so one that stops itself, directly or
    // through a routine it started, is only marked.
    if (t.running) {
        t.stopRequested = true;  // ends when it parks again
    } else {
        Finish(ref.index);  // its entries in the wait lists go stale
    }
}

void RoutineScheduler::StopAllOf(const void* owner) {
    // Without this, null would match every routine started without an owner.
    if (!owner)
        return;
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].alive && tasks_[i].owner == owner)
            Stop({i, tasks_[i].generation});
    }
}

void RoutineScheduler::SuspendAllOf(const void* owner) {
    if (!owner)
        return;
    for (Task& t : tasks_) {
        if (!t.alive || t.owner != owner || t.suspended)
            continue;
        t.suspended = true;  // its entries in the wait lists go stale
        if (t.running)
            continue;  // held when it parks
        // Keeps the time left instead of the end: a timer due at 10.5 and suspended at 10.2 holds
        // 0.3, and resumed at 14 it is due at 14.3. Waits for a frame or a condition have nothing
        // to convert.
        if (t.wait == detail::WaitKind::Scaled)
            t.wakeAt -= time_;
        else if (t.wait == detail::WaitKind::Unscaled)
            t.wakeAt -= unscaledTime_;
    }
}

void RoutineScheduler::ResumeAllOf(const void* owner) {
    if (!owner)
        return;
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        Task& t = tasks_[i];
        if (!t.alive || t.owner != owner || !t.suspended)
            continue;
        t.suspended = false;
        if (t.running)
            continue;  // suspended and resumed within its own run: it parks as usual
        if (t.wait == detail::WaitKind::Scaled)
            t.wakeAt += time_;
        else if (t.wait == detail::WaitKind::Unscaled)
            t.wakeAt += unscaledTime_;
        // Not before the next frame, as for any wait entered now.
        t.parkedFrame = frame_;
        // The old entry may still be listed, but the new park count makes it stale.
        Enter(i);
    }
}

void RoutineScheduler::ResumeTimers(std::vector<TimerEntry>& heap, double now,
                                    std::uint64_t frame) {
    deferred_.clear();
    // The front is read anew each time, as a resumed routine may add timers to this heap.
    while (!heap.empty() && heap.front().wakeAt <= now) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        const TimerEntry e = heap.back();
        heap.pop_back();
        const Ref ref{e.index, e.generation, e.park};
        if (!Waiting(ref))
            continue;
        if (tasks_[e.index].parkedFrame >= frame) {
            // Seconds(0) parked in this frame is already due. Pushed back at once it would be the
            // front again and the loop would not end, so it waits aside until the loop is over.
            deferred_.push_back(e);  // parked during this frame: not before the next one
            continue;
        }
        RunTask(e.index);
    }
    for (const TimerEntry& e : deferred_) {
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    }
}

void RoutineScheduler::BeginFrame(double time, double unscaledTime, std::uint64_t frame) {
    time_ = time;
    unscaledTime_ = unscaledTime;
    // Waits record this number and resume only under a higher one, so it has to grow from frame to
    // frame.
    frame_ = frame;
}

void RoutineScheduler::Resume() {
    const double time = time_;
    const double unscaledTime = unscaledTime_;
    const std::uint64_t frame = frame_;

    nextFrameSwap_.clear();
    // Routines resumed below may wait again and append to nextFrame_; looping over the swapped-out
    // list keeps the iteration valid.
    nextFrameSwap_.swap(nextFrame_);
    for (const Ref r : nextFrameSwap_) {
        if (!Waiting(r))
            continue;
        if (tasks_[r.index].parkedFrame >= frame) {
            nextFrame_.push_back(r);
            continue;
        }
        RunTask(r.index);
    }

    ResumeTimers(scaledTimers_, time, frame);
    ResumeTimers(unscaledTimers_, unscaledTime, frame);

    conditionsSwap_.clear();
    conditionsSwap_.swap(conditions_);
    for (const Ref r : conditionsSwap_) {
        if (!Waiting(r))
            continue;
        if (tasks_[r.index].parkedFrame >= frame) {
            conditions_.push_back(r);
            continue;
        }
        // The condition may start or stop routines: look the task up again afterwards.
        std::function<bool()> condition = std::move(tasks_[r.index].condition);
        // Called from a local copy, so a condition that stops its own routine does not destroy the
        // function being executed when Finish clears the slot.
        const bool met = condition();
        if (!Valid(r))
            continue;
        if (tasks_[r.index].suspended || tasks_[r.index].park != r.park) {
            // Suspended by the condition (and perhaps resumed into a new entry): it keeps it.
            tasks_[r.index].condition = std::move(condition);
            // The result is dropped even if the condition held; it is checked again through the
            // entry made on resuming.
            continue;
        }
        if (!met) {
            tasks_[r.index].condition = std::move(condition);
            conditions_.push_back(r);
            continue;
        }
        RunTask(r.index);
    }
}

}  // namespace platform
