#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace detail {

void ParkCurrent(WaitKind kind, double seconds, std::function<bool()> condition,
                 std::coroutine_handle<> leaf) {
    RoutineScheduler* scheduler = RoutineScheduler::Active();
    assert(scheduler && "a routine must be started with StartRoutine before it can wait");
    scheduler->Park(kind, seconds, std::move(condition), leaf);
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (Task& t : tasks_) {
        if (t.alive)
            t.root.destroy();
    }
}

bool RoutineScheduler::Valid(Ref r) const {
    return r.index < tasks_.size() && tasks_[r.index].alive &&
           tasks_[r.index].generation == r.generation;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle && Valid(Ref{handle.index, handle.generation}) &&
           !tasks_[handle.index].stopRequested;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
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
    ++running_;
    const RoutineHandle result{index, t.generation};
    RunTask(index);
    return Valid(Ref{result.index, result.generation}) ? result : RoutineHandle{};
}

void RoutineScheduler::RunTask(std::uint32_t index) {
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
    if (++t.generation == 0)
        t.generation = 1;
    free_.push_back(index);
    --running_;
}

void RoutineScheduler::Park(detail::WaitKind kind, double seconds, std::function<bool()> condition,
                            std::coroutine_handle<> leaf) {
    assert(current_ < tasks_.size());
    Task& t = tasks_[current_];
    t.leaf = leaf;
    t.parkedFrame = frame_;
    const Ref ref{current_, t.generation};
    switch (kind) {
        case detail::WaitKind::Scaled:
            scaledTimers_.push_back({time_ + seconds, ++sequence_, ref.index, ref.generation});
            std::push_heap(scaledTimers_.begin(), scaledTimers_.end(), std::greater<>{});
            break;
        case detail::WaitKind::Unscaled:
            unscaledTimers_.push_back(
                {unscaledTime_ + seconds, ++sequence_, ref.index, ref.generation});
            std::push_heap(unscaledTimers_.begin(), unscaledTimers_.end(), std::greater<>{});
            break;
        case detail::WaitKind::NextFrame:
            nextFrame_.push_back(ref);
            break;
        case detail::WaitKind::Until:
            t.condition = std::move(condition);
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
    if (t.running) {
        t.stopRequested = true;  // ends when it parks again
    } else {
        Finish(ref.index);  // its entries in the wait lists go stale
    }
}

void RoutineScheduler::StopAllOf(const void* owner) {
    if (!owner)
        return;
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].alive && tasks_[i].owner == owner)
            Stop({i, tasks_[i].generation});
    }
}

void RoutineScheduler::ResumeTimers(std::vector<TimerEntry>& heap, double now,
                                    std::uint64_t frame) {
    deferred_.clear();
    while (!heap.empty() && heap.front().wakeAt <= now) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        const TimerEntry e = heap.back();
        heap.pop_back();
        const Ref ref{e.index, e.generation};
        if (!Valid(ref))
            continue;
        if (tasks_[e.index].parkedFrame >= frame) {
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
    frame_ = frame;
}

void RoutineScheduler::Resume() {
    const double time = time_;
    const double unscaledTime = unscaledTime_;
    const std::uint64_t frame = frame_;

    nextFrameSwap_.clear();
    nextFrameSwap_.swap(nextFrame_);
    for (const Ref r : nextFrameSwap_) {
        if (!Valid(r))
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
        if (!Valid(r))
            continue;
        if (tasks_[r.index].parkedFrame >= frame) {
            conditions_.push_back(r);
            continue;
        }
        // The condition may start or stop routines: look the task up again afterwards.
        std::function<bool()> condition = std::move(tasks_[r.index].condition);
        const bool met = condition();
        if (!Valid(r))
            continue;
        if (!met) {
            tasks_[r.index].condition = std::move(condition);
            conditions_.push_back(r);
            continue;
        }
        RunTask(r.index);
    }
}

}  // namespace platform
