// Timed routines: C++20 coroutines that read top to bottom and wait on game time, unscaled time,
// the next frame or a condition. A routine is written as a function returning `Routine` and started
// with Component::StartRoutine; it runs up to its first wait inside that call. A routine may
// `co_await` another Routine, which then runs as part of it. The RoutineScheduler resumes them.
//
//     Routine Blink() {
//         co_await Wait::Seconds(0.5f);
//         co_await Wait::Until([this] { return IsReady(); });
//     }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class RoutineScheduler;

class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the awaiting one until it finishes.
    auto operator co_await() && noexcept {
        struct Awaiter {
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
                child.promise().continuation = parent;
                return child;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{handle_};
    }

  private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

    std::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine; default-constructed it names none. Stopping a finished routine, or
// a handle of none, does nothing.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a routine

    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind { Scaled, Unscaled, NextFrame, Until };

// Parks the running routine in the scheduler until its wait is over.
void ParkCurrent(WaitKind kind, double seconds, std::function<bool()> condition,
                 std::coroutine_handle<> leaf);

struct TimedWait {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { ParkCurrent(kind, seconds, {}, h); }
    void await_resume() const noexcept {}
};

struct ConditionWait {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<> h) {
        ParkCurrent(WaitKind::Until, 0.0, std::move(condition), h);
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// What a routine can wait for.
struct Wait {
    // Seconds of scaled game time; resumes in the first frame at or past the end, never the same
    // frame.
    static detail::TimedWait Seconds(double seconds) { return {detail::WaitKind::Scaled, seconds}; }
    // Seconds of real time, unaffected by the time scale.
    static detail::TimedWait UnscaledSeconds(double seconds) {
        return {detail::WaitKind::Unscaled, seconds};
    }
    // Resumes in the next frame.
    static detail::TimedWait NextFrame() { return {detail::WaitKind::NextFrame, 0.0}; }
    // Returns at once if the condition already holds; otherwise checks it once a frame.
    static detail::ConditionWait Until(std::function<bool()> condition) {
        return {std::move(condition)};
    }
    static detail::ConditionWait While(std::function<bool()> condition) {
        return {[c = std::move(condition)] { return !c(); }};
    }
};

}  // namespace platform
